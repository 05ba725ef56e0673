/*
 * Registers Tentacly's animations and powers by name and gives it the medium icon. It is the only
 * character shown here that registers a surprise animation.
 */
#include "characters/roster/Tentacly.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"

namespace quorvane {

void Tentacly::initCharacter()
{
    setName(SkeletonName);
    addAnimation("idle", false, AnimationTypeIdle, LifeStatusAny);
    addAnimation("eyes_shifting_blinking", true, AnimationTypeIdle, LifeStatusAny);
    // There are three action animations: the left sting, the right sting and the right sting with
    // the hand.
    addAnimation("lt_sting", false, AnimationTypeAction, LifeStatusAny);
    addAnimation("rt_sting", false, AnimationTypeAction, LifeStatusAny);
    addAnimation("rt_sting_hand", false, AnimationTypeAction, LifeStatusAny);
    addAnimation("surprised", false, AnimationTypeSurprise, LifeStatusAny);
    // Each damage stage has its own animation, with the right hand on the first hit, the left on
    // the second and the final fall at death.
    addAnimation("rt_hand", false, AnimationTypeDamage, LifeStatusFirstHit);
    addAnimation("lt_hand", false, AnimationTypeDamage, LifeStatusSecondHit);
    addAnimation("final fall", false, AnimationTypeDamage, LifeStatusDead);
    // StingEventHandler is the one power here that the other characters shown do not add.
    addPower("StingEventHandler");
    addPower("ChooseCandyTargetEventHandler");
    addPower("MoveTowardsTargetEventHandler");
    addPower("ChangeEquationEventHandler");
    addPower("HealthChangeEventHandler");
    onAfterInit();
}

int Tentacly::computeIconSizeFromContext(int) const
{
    return IconSizeMedium;
}

} // namespace quorvane
