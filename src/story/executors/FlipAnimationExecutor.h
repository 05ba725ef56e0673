#pragma once
// The "FlipAnimation" frame: an instant mirroring that toggles the facing, so
// two flips restore it.
// Owned by the story scene for its frame.
#include "story/executors/BaseAnimationExecutor.h"

namespace quorvane {

class FlipAnimationExecutor : public BaseAnimationExecutor {
protected:
    std::shared_ptr<FiniteTimeAction> getSpriteAction() override;
};

} // namespace quorvane
