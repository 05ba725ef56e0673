#pragma once
// The "DisappearToRightAnimation" frame: the character leaves down to the
// right, then fades out.
// Owned by the story scene for its frame.
#include "story/executors/BaseAnimationExecutor.h"

namespace quorvane {

class DisappearToRightAnimationExecutor : public BaseAnimationExecutor {
public:
    static constexpr double MoveSeconds = 3.0;
    static constexpr double FadeSeconds = 0.5;

protected:
    std::shared_ptr<FiniteTimeAction> getSpriteAction() override;
};

} // namespace quorvane
