#pragma once
// The "FadeAnimation" frame: a fade to the whole-number "opacity".
// Owned by the story scene for its frame.
#include "story/executors/BaseAnimationExecutor.h"

namespace quorvane {

class FadeAnimationExecutor : public BaseAnimationExecutor {
protected:
    std::shared_ptr<FiniteTimeAction> getSpriteAction() override;
};

} // namespace quorvane
