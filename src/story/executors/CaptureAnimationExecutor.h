#pragma once
// The "CaptureAnimation" frame: the character is lifted and carried off to the
// right while fading out.
// Owned by the story scene for its frame.
#include "story/executors/BaseAnimationExecutor.h"

namespace quorvane {

class CaptureAnimationExecutor : public BaseAnimationExecutor {
public:
    static constexpr double StepSeconds = 3.0;
    static constexpr double FadeSeconds = 4.0;

protected:
    std::shared_ptr<FiniteTimeAction> getSpriteAction() override;
};

} // namespace quorvane
