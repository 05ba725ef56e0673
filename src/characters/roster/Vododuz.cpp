/*
 * Registers Vododuz's idle, three damage stages and four powers, then calls onAfterInit, and gives
 * it the medium icon.
 */
#include "characters/roster/Vododuz.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"

namespace quorvane {

void Vododuz::initCharacter()
{
    setName(SkeletonName);
    addAnimation("idle", false, AnimationTypeIdle, LifeStatusAny);
    addAnimation("rt_hand fall", false, AnimationTypeDamage, LifeStatusFirstHit);
    addAnimation("lt_handfall", false, AnimationTypeDamage, LifeStatusSecondHit);
    addAnimation("death", false, AnimationTypeDamage, LifeStatusDead);
    addPower("HealthChangeEventHandler");
    // It has MoveOneStepTowardsOpponentEventHandler instead of MoveTowardsTargetEventHandler, and
    // no candy-target power.
    addPower("MoveOneStepTowardsOpponentEventHandler");
    addPower("ChangeEquationEventHandler");
    addPower("EarthquakeEventHandler");
    onAfterInit();
}

int Vododuz::computeIconSizeFromContext(int) const
{
    return IconSizeMedium;
}

} // namespace quorvane
