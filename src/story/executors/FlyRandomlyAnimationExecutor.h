#pragma once
// The "FlyRandomlyAnimation" frame: the character flies to a random cell
// outside the two left columns, waits 3 s and flies again, until stopped.
// The wait is a run-loop call (it runs on while the engine is paused),
// dropped when the story scene leaves. Owned by the events of its steps and
// its pending wait (see BaseRandomLoopExecutor).
#include "story/executors/BaseRandomLoopExecutor.h"

namespace quorvane {

class FlyRandomlyAnimationExecutor : public BaseRandomLoopExecutor {
public:
    static constexpr double WaitSeconds = 3.0;
    // The cells of the two left columns of every row.
    static constexpr int AvoidedColumns = 2;
    static constexpr int Rows = 6;

    // Waits, then takes the next step with the same arguments.
    void playAfterDelay(const std::any& object);

protected:
    void raiseStep(const std::shared_ptr<Character>& character, const std::shared_ptr<GameController>& scene) override;
};

} // namespace quorvane
