/*
 * Sets up the shield with the health power and an idle loop, a glow for both hit stages and a
 * shatter at death. Its size depends on the view height alone.
 */
#include "characters/roster/Shield.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"

namespace quorvane {

void Shield::initCharacter()
{
    setName(SkeletonName);
    addPower("HealthChangeEventHandler");
    addAnimation("idle", false, AnimationTypeIdle, LifeStatusAny);
    addAnimation("glow", false, AnimationTypeAction, LifeStatusAny);
    // The same glow serves the action and both hit stages, so the first and second hits look
    // alike.
    addAnimation("glow", false, AnimationTypeDamage, LifeStatusFirstHit);
    addAnimation("glow", false, AnimationTypeDamage, LifeStatusSecondHit);
    addAnimation("shield_shatter", false, AnimationTypeDamage, LifeStatusDead);
    onAfterInit();
}

int Shield::computeIconSizeFromContext(int) const
{
    return IconSizeMedium;
}

float Shield::getSizeByContext(int) const
{
    // The context is ignored, so a view 768 high gives 384 in every context.
    return static_cast<float>(szWin().height * HeightShare);
}

} // namespace quorvane
