#pragma once
// The "PositionAnimation" frame: a move to a cell of the story land.
// Owned by the story scene for its frame.
#include "story/executors/BaseAnimationExecutor.h"

namespace quorvane {

class PositionAnimationExecutor : public BaseAnimationExecutor {
protected:
    std::shared_ptr<FiniteTimeAction> getSpriteAction() override;
};

} // namespace quorvane
