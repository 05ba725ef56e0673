#pragma once
// The "DisappearToLeftAnimation" frame: the character fades out while leaving
// down to the left; then the home button shows again.
// Owned by the story scene for its frame.
#include "story/executors/BaseAnimationExecutor.h"

namespace quorvane {

class DisappearToLeftAnimationExecutor : public BaseAnimationExecutor {
public:
    static constexpr double MoveSeconds = 1.5;
    static constexpr double FadeSeconds = 0.5;

protected:
    std::shared_ptr<FiniteTimeAction> getSpriteAction() override;
};

} // namespace quorvane
