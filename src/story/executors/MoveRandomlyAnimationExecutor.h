#pragma once
// The "MoveRandomlyAnimation" frame: the character hops to a neighbouring
// column of the story row, then the next, until stopped; from the first
// column it always goes right, from the last always left.
// Owned by the events of its steps (see BaseRandomLoopExecutor).
#include "story/executors/BaseRandomLoopExecutor.h"

namespace quorvane {

class MoveRandomlyAnimationExecutor : public BaseRandomLoopExecutor {
public:
    static constexpr int FirstColumn = 0;
    static constexpr int LastColumn = 5;

protected:
    void raiseStep(const std::shared_ptr<Character>& character, const std::shared_ptr<GameController>& scene) override;
};

} // namespace quorvane
