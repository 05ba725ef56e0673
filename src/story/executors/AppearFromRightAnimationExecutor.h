#pragma once
// The "AppearFromRightAnimation" frame: the character slides in to the right
// edge while it fades in.
// Owned by the story scene for its frame.
#include "story/executors/BaseAnimationExecutor.h"

namespace quorvane {

class AppearFromRightAnimationExecutor : public BaseAnimationExecutor {
public:
    static constexpr double FadeSeconds = 0.5;
    // The figure's drawn box stops this share of the view's width short of
    // the edge, whatever it holds out to one side.
    static constexpr double EdgeMarginShare = 0.01;

protected:
    std::shared_ptr<FiniteTimeAction> getSpriteAction() override;
};

} // namespace quorvane
