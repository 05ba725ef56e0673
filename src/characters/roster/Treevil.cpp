/*
 * Registers Treevil's two idle loops, three shrinking damage stages and five powers by name, then
 * calls onAfterInit, and gives it the medium icon.
 */
#include "characters/roster/Treevil.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"

namespace quorvane {

void Treevil::initCharacter()
{
    setName(SkeletonName);
    addAnimation("breathing", false, AnimationTypeIdle, LifeStatusAny);
    addAnimation("leaves_2", true, AnimationTypeIdle, LifeStatusAny);
    // The three shrinking stages follow the life statuses in order, and the third plays at death.
    addAnimation("dying_shrinking_1", false, AnimationTypeDamage, LifeStatusFirstHit);
    addAnimation("dying_shrinking_2", false, AnimationTypeDamage, LifeStatusSecondHit);
    addAnimation("dying_shrinking_3", false, AnimationTypeDamage, LifeStatusDead);
    addPower("HealthChangeEventHandler");
    addPower("ChooseCandyTargetEventHandler");
    addPower("MoveTowardsTargetEventHandler");
    addPower("ChangeEquationEventHandler");
    // ThrowBranchesEventHandler is added only here among the characters shown.
    addPower("ThrowBranchesEventHandler");
    onAfterInit();
}

int Treevil::computeIconSizeFromContext(int) const
{
    return IconSizeMedium;
}

} // namespace quorvane
