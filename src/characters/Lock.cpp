/*
 * A lock character: a skeleton named SkeletonName with one damage animation, open_lock, played at
 * death, and a health-change power, drawn at medium icon size.
 */
#include "characters/Lock.h"

#include "characters/AnimationType.h"
#include "characters/LifeStatus.h"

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
