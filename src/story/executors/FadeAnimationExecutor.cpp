#include "story/executors/FadeAnimationExecutor.h"

#include "platform/engine/actions/FadeTo.h"
#include "story/frames/AnimationFrameData.h"

namespace quorvane {

std::shared_ptr<FiniteTimeAction> FadeAnimationExecutor::getSpriteAction()
{
    const AnimationFrameData animation(getFrameData());
    // Read as a whole number: only 0 and 1 mean anything.
    return FadeTo::create(getDurationLogged(), animation.getOpacity());
}

} // namespace quorvane
