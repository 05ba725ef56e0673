/*
 * Registers Darkagon's animations and its five powers, including the tongue attack, and reports a
 * large icon in every context.
 */
#include "characters/roster/Darkagon.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"

namespace quorvane {

void Darkagon::initCharacter()
{
    setName(SkeletonName);
    addAnimation("breathing", false, AnimationTypeIdle, LifeStatusAny);
    addAnimation("eyes_blinking", true, AnimationTypeIdle, LifeStatusAny);
    addAnimation("tail_moving", false, AnimationTypeIdle, LifeStatusAny);
    addAnimation("death", false, AnimationTypeDamage, LifeStatusDead);
    addAnimation("attack", false, AnimationTypeAction, LifeStatusAny);
    addPower("HealthChangeEventHandler");
    addPower("ChangeEquationEventHandler");
    addPower("ChooseCandyTargetEventHandler");
    addPower("MoveTowardsTargetEventHandler");
    addPower("TongueAttackEventHandler");
    // Called after all animations and powers are in place.
    onAfterInit();
}

int Darkagon::computeIconSizeFromContext(int) const
{
    // The context argument is ignored; the size is always large.
    return IconSizeLarge;
}

} // namespace quorvane
