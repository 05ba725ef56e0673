/*
 * Sets up the lock with only the health power and a single damage animation tied to the dead
 * status, so it has no idle loop and no earlier hit stage.
 */
#include "characters/roster/Lock.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"

namespace quorvane {

void Lock::initCharacter()
{
    setName(SkeletonName);
    addAnimation("open_lock", false, AnimationTypeDamage, LifeStatusDead);
    addPower("HealthChangeEventHandler");
    onAfterInit();
}

int Lock::computeIconSizeFromContext(int) const
{
    return IconSizeMedium;
}

} // namespace quorvane
