/*
 * Sets up Dextra with an idle or tied animation chosen by state, plus blinking and one movement
 * power.
 */
#include "characters/roster/Dextra.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"

namespace quorvane {

void Dextra::initCharacter()
{
    initCharacter(DefaultState);
}

void Dextra::initCharacter(int state)
{
    setName(SkeletonName);
    currentState = state;
    // Only state 0 is free; any other value, even 1 or negative, uses the tied animation.
    addAnimation(state == 0 ? "idle" : "tied", false, AnimationTypeIdle, LifeStatusAny);
    addAnimation("blinking", true, AnimationTypeIdle, LifeStatusAny);
    addPower("MoveTowardsTargetEventHandler");
    onAfterInit();
}

int Dextra::computeIconSizeFromContext(int) const
{
    return IconSizeMedium;
}

} // namespace quorvane
