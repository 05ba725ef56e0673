/*
 * Registers Hypno's animations and powers by name, then calls onAfterInit, and gives it the medium
 * icon in every context.
 */
#include "characters/roster/Hypno.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"

namespace quorvane {

void Hypno::initCharacter()
{
    setName(SkeletonName);
    // Four idle loops come first, then one action, then one damage animation for each life status
    // in turn: first hit, second hit and dead.
    addAnimation("breathing", false, AnimationTypeIdle, LifeStatusAny);
    addAnimation("glowing+mushroom", false, AnimationTypeIdle, LifeStatusAny);
    addAnimation("idle", false, AnimationTypeIdle, LifeStatusAny);
    addAnimation("blinking", true, AnimationTypeIdle, LifeStatusAny);
    addAnimation("pulsating_hypnorings", true, AnimationTypeAction, LifeStatusAny);
    // Each damage stage has its own animation, so losing the right tentacle, then the left, then
    // dying play in that order of hits.
    addAnimation("rt_tentacle_falling", false, AnimationTypeDamage, LifeStatusFirstHit);
    addAnimation("lt_tentacle_falling", false, AnimationTypeDamage, LifeStatusSecondHit);
    addAnimation("death", false, AnimationTypeDamage, LifeStatusDead);
    // All five powers are added after the animations and before onAfterInit.
    addPower("HealthChangeEventHandler");
    addPower("ChooseCandyTargetEventHandler");
    addPower("MoveTowardsTargetEventHandler");
    addPower("ChangeEquationEventHandler");
    addPower("HypnotiseEventHandler");
    onAfterInit();
}

int Hypno::computeIconSizeFromContext(int) const
{
    return IconSizeMedium;
}

} // namespace quorvane
