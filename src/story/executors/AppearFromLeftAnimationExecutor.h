#pragma once
// The "AppearFromLeftAnimation" frame: the home button almost hides while the
// character slides in at the left edge and fades in.
// Owned by the story scene for its frame.
#include "story/executors/BaseAnimationExecutor.h"

namespace quorvane {

class AppearFromLeftAnimationExecutor : public BaseAnimationExecutor {
public:
    static constexpr double FadeSeconds = 0.5;
    // The figure's drawn box stops this share of the view's width short of
    // the edge, whatever it holds out to one side.
    static constexpr double EdgeMarginShare = 0.01;

protected:
    std::shared_ptr<FiniteTimeAction> getSpriteAction() override;
};

} // namespace quorvane
