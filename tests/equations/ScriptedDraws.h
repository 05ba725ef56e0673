#pragma once
// A scripted draw source for generator tests: each bounded draw answers the
// next listed number and remembers the bounds it was asked for. A number
// outside the asked range, or a draw past the end of the script, fails the
// test (the latter by throwing, so no generator loop can spin on it).
#include <algorithm>
#include <deque>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "equations/generators/EquationDraws.h"

namespace quorvane {

class ScriptedDraws : public EquationDraws {
public:
    explicit ScriptedDraws(std::vector<int> script = {}) : numbers(script.begin(), script.end()) {}

    static std::shared_ptr<ScriptedDraws> of(std::vector<int> script)
    {
        return std::make_shared<ScriptedDraws>(std::move(script));
    }

    int between(int first, int other) override
    {
        const int lower = lowerBound(first, other);
        const int upper = upperBound(first, other);
        asked.emplace_back(lower, upper);
        if (numbers.empty()) {
            throw std::logic_error("the draw script ran out");
        }
        const int number = numbers.front();
        numbers.pop_front();
        EXPECT_TRUE(number >= lower && number <= upper)
            << "scripted " << number << " for a draw from " << lower << " to " << upper;
        return number;
    }

    // Draws not yet used.
    std::size_t remaining() const { return numbers.size(); }
    // The inclusive bounds of every draw, in order.
    const std::vector<std::pair<int, int>>& bounds() const { return asked; }

private:
    std::deque<int> numbers;
    std::vector<std::pair<int, int>> asked;
};

} // namespace quorvane
