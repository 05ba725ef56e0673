#pragma once
// The "BlinkAnimation" frame: "blinks" blinks.
// Owned by the story scene for its frame.
#include "story/executors/BaseAnimationExecutor.h"

namespace quorvane {

class BlinkAnimationExecutor : public BaseAnimationExecutor {
protected:
    std::shared_ptr<FiniteTimeAction> getSpriteAction() override;
};

} // namespace quorvane
