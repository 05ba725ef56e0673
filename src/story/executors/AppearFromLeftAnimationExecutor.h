#pragma once
// The "AppearFromLeftAnimation" frame: the home button almost hides while the
// character slides in at the left edge and fades in.
// Owned by the story scene for its frame.
#include "story/executors/BaseAnimationExecutor.h"

namespace quorvane {

class AppearFromLeftAnimationExecutor : public BaseAnimationExecutor {
public:
    static constexpr double FadeSeconds = 0.5;

protected:
    std::shared_ptr<FiniteTimeAction> getSpriteAction() override;
};

} // namespace quorvane
