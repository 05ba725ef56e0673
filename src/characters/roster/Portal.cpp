/*
 * Sets up a portal facing one way: initPortal records the direction and registers the one idle
 * animation that matches it.
 */
#include "characters/roster/Portal.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"

namespace quorvane {

void Portal::initPortal(bool isOutput)
{
    setName(SkeletonName);
    output = isOutput;
    // Exactly one idle animation is registered, chosen by isOutput, so a portal never holds both.
    addAnimation(isOutput ? OutputAnimation : InputAnimation, false, AnimationTypeIdle, LifeStatusAny);
    onAfterInit();
}

int Portal::computeIconSizeFromContext(int) const
{
    return IconSizeMedium;
}

} // namespace quorvane
