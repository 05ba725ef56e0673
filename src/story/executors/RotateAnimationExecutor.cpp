/*
 * Turns the target by the frame's angle over the frame's duration; RotateBy is relative, so turns
 * add up.
 */
#include "story/executors/RotateAnimationExecutor.h"

#include "platform/engine/actions/RotateBy.h"
#include "story/frames/AnimationFrameData.h"

namespace quorvane {

std::shared_ptr<FiniteTimeAction> RotateAnimationExecutor::getSpriteAction()
{
    const AnimationFrameData animation(getFrameData());
    return RotateBy::create(getDurationLogged(), animation.getAngle());
}

} // namespace quorvane
