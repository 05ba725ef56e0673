/*
 * Registers TikTok's idle loops, one damage animation for each life status and its four powers,
 * then calls onAfterInit, and gives it the medium icon.
 */
#include "characters/roster/TikTok.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"

namespace quorvane {

void TikTok::initCharacter()
{
    setName(SkeletonName);
    addAnimation("idle", false, AnimationTypeIdle, LifeStatusAny);
    addAnimation("antenna_glow", false, AnimationTypeIdle, LifeStatusAny);
    // Of the three idle animations, only the eye loop is registered with true.
    addAnimation("blue_red_eye", true, AnimationTypeIdle, LifeStatusAny);
    // The right hand goes on the first hit, the left on the second, and death plays at the dead
    // status.
    addAnimation("rt_hand", false, AnimationTypeDamage, LifeStatusFirstHit);
    addAnimation("lt_hand", false, AnimationTypeDamage, LifeStatusSecondHit);
    addAnimation("death", false, AnimationTypeDamage, LifeStatusDead);
    addPower("HealthChangeEventHandler");
    addPower("ChooseCandyTargetEventHandler");
    addPower("MoveTowardsTargetEventHandler");
    // ShockEventHandler is the one power added here that the other characters shown do not add.
    addPower("ShockEventHandler");
    onAfterInit();
}

int TikTok::computeIconSizeFromContext(int) const
{
    return IconSizeMedium;
}

} // namespace quorvane
