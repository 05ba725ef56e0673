#pragma once
// The "RotateAnimation" frame: a turn by "angle" degrees.
// Owned by the story scene for its frame.
#include "story/executors/BaseAnimationExecutor.h"

namespace quorvane {

class RotateAnimationExecutor : public BaseAnimationExecutor {
protected:
    std::shared_ptr<FiniteTimeAction> getSpriteAction() override;
};

} // namespace quorvane
