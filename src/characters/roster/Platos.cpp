/*
 * Registers Platos's idle loops, its death animation and its powers, and lets a caller play that
 * death directly through dieNow.
 */
#include "characters/roster/Platos.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"

namespace quorvane {

void Platos::initCharacter()
{
    setName(SkeletonName);
    for (const char* idle : {"breathing", "head_swaping", "tongue_moving", "blinking"}) {
        addAnimation(idle, false, AnimationTypeIdle, LifeStatusAny);
    }
    // The death name comes from DeathAnimation, which dieNow also uses, so both paths play the
    // same animation.
    addAnimation(DeathAnimation, false, AnimationTypeDamage, LifeStatusDead);
    for (const char* power :
         {"HealthChangeEventHandler", "ChooseCandyTargetEventHandler", "MoveTowardsTargetEventHandler",
          "ChangeEquationEventHandler", "CreatePortalEventHandler", "GoThroughPortalEventHandler"}) {
        addPower(power);
    }
    onAfterInit();
}

int Platos::computeIconSizeFromContext(int) const
{
    return IconSizeMedium;
}

void Platos::dieNow()
{
    // The animation is started here directly and does not go through the health power, so no life
    // status has to be reached first.
    stopOtherAnimationsAndStart(DeathAnimation, false);
}

} // namespace quorvane
