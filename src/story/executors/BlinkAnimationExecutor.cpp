/*
 * Makes the frame's node blink, with the count read from the frame data and spread over the
 * frame's logged duration.
 */
#include "story/executors/BlinkAnimationExecutor.h"

#include "platform/engine/actions/Blink.h"
#include "story/frames/AnimationFrameData.h"

namespace quorvane {

std::shared_ptr<FiniteTimeAction> BlinkAnimationExecutor::getSpriteAction()
{
    // The blink count comes from the frame's "blinks" value.
    const AnimationFrameData animation(getFrameData());
    return Blink::create(getDurationLogged(), animation.blinks());
}

} // namespace quorvane
