#pragma once
// The "AppearFromRightAnimation" frame: the character slides in to the right
// edge while it fades in.
// Owned by the story scene for its frame.
#include "story/executors/BaseAnimationExecutor.h"

namespace quorvane {

class AppearFromRightAnimationExecutor : public BaseAnimationExecutor {
public:
    static constexpr double FadeSeconds = 0.5;

protected:
    std::shared_ptr<FiniteTimeAction> getSpriteAction() override;
};

} // namespace quorvane
