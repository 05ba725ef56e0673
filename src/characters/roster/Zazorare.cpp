/*
 * Registers Zazorare's idle loops, damage stages, push actions and six powers, then calls
 * onAfterInit. It gets the large icon and a font size taken from the shared unit conversion.
 */
#include "characters/roster/Zazorare.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"
#include "data/util/QuorvaneUtil.h"

namespace quorvane {

void Zazorare::initCharacter()
{
    setName(SkeletonName);
    addAnimation("idle", false, AnimationTypeIdle, LifeStatusAny);
    addAnimation("head_bashing", true, AnimationTypeIdle, LifeStatusAny);
    addAnimation("light_blinking", true, AnimationTypeIdle, LifeStatusAny);
    addAnimation("rt_hand_falling", false, AnimationTypeDamage, LifeStatusFirstHit);
    addAnimation("lt_hand_falling", false, AnimationTypeDamage, LifeStatusSecondHit);
    addAnimation("death", false, AnimationTypeDamage, LifeStatusDead);
    // The two pushing actions are registered after the damage stages, one for each hand.
    addAnimation("rt_hand_pushing", false, AnimationTypeAction, LifeStatusAny);
    addAnimation("lt_hand_pushing", false, AnimationTypeAction, LifeStatusAny);
    addPower("ChooseCandyTargetEventHandler");
    addPower("MoveTowardsTargetEventHandler");
    // Along with Dovu, it is the only character shown that adds CollectCandyEventHandler and
    // ReincernationEventHandler.
    addPower("CollectCandyEventHandler");
    addPower("ReincernationEventHandler");
    addPower("HealthChangeEventHandler");
    addPower("PushEventHandler");
    onAfterInit();
}

int Zazorare::computeIconSizeFromContext(int) const
{
    // It is the only roster character shown that uses the large icon.
    return IconSizeLarge;
}

double Zazorare::fontSize() const
{
    // The size comes from FontUnits through the shared QuorvaneUtil instance and does not depend
    // on the base fontSize.
    return QuorvaneUtil::getSharedInstance().unitToFontSize(FontUnits);
}

} // namespace quorvane
