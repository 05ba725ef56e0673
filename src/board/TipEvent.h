#pragma once
// The five moments of a board round at which coach tips run. The names are
// the keys of the tips file and what the board passes to the tip runner.
#include <array>

namespace quorvane {

struct TipEvent {
    static constexpr const char* BeforeStart = "BeforeStart";
    static constexpr const char* AfterStart = "AfterStart";
    static constexpr const char* EatWrongAnswer = "EatWrongAnswer";
    static constexpr const char* EatCorrectAnswer = "EatCorrectAnswer";
    static constexpr const char* AfterEnd = "AfterEnd";

    // In the order the tips file is read.
    static constexpr std::array<const char*, 5> All{BeforeStart, AfterStart, EatWrongAnswer, EatCorrectAnswer,
                                                    AfterEnd};
};

} // namespace quorvane
