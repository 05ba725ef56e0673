#pragma once
// The coach tips as the board runs them: at each moment of a round the board
// asks for the moment's tips, and while a tip holds the round the child's
// taps go to the runner instead of the monster. The runner reports back
// through the board's onTipForEventExecuted and onBlockingTipExecuting. The
// story folder lends the real runner through VortleScene::tipRunnerMaker; without
// it the board uses NoTipsRunner. The board owns its runner.
#include <cstdint>
#include <map>
#include <string>

namespace quorvane {

class TipRunner {
public:
    using Parameters = std::map<std::string, std::string>;
    // The keys of the game parameters the board passes: the answer the
    // prompt asks for and the prompt's words for its kind of answer.
    static constexpr const char* AnswerParameter = "#answer#";
    static constexpr const char* ResultTypeParameter = "#resultType#";

    virtual ~TipRunner() = default;

    // Runs the tips of a moment (TipEvent).
    virtual void executeTipOnEvent(const std::string& event, const Parameters& gameParameters,
                                   std::int32_t studentId) = 0;
    // Whether a tip waits for the child's tap.
    virtual bool isBlocked() const = 0;
    virtual void onTouchBegan() = 0;
    virtual void onTouchEnded(std::int32_t studentId) = 0;
    // The board asks a waiting tip to go on (the round is about to start).
    virtual void onContinueExecution(std::int32_t studentId) = 0;
    // The board leaves: nothing the runner holds may call it again.
    virtual void onBeforeExit() = 0;
    // The learner's attempt number the tips go by; the settings button's
    // opacity follows the same number.
    virtual int getAttempt() const = 0;
};

} // namespace quorvane
