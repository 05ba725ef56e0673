/*
 * Registers DarkFly's skeleton animations and powers for a given state. State 2 gets the fast
 * flapping idle pair; any other state gets the surprised pair. Damage animations are keyed to the
 * first hit, second hit and death life statuses.
 */
#include "characters/roster/DarkFly.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"

namespace quorvane {

void DarkFly::initCharacter()
{
    // Starts in DefaultState, 2, the fast-flying variant.
    initCharacterWithState(DefaultState);
}

void DarkFly::initCharacterWithState(int state)
{
    setName(SkeletonName);
    currentState = state;
    addAnimation("idle", false, AnimationTypeIdle, LifeStatusAny);
    if (state == 2) {
        addAnimation("fast_wing_flapping", true, AnimationTypeIdle, LifeStatusAny);
        addAnimation("tounge_in_out", true, AnimationTypeIdle, LifeStatusAny);
    } else {
        addAnimation("surprised", true, AnimationTypeIdle, LifeStatusAny);
        addAnimation("slow_tounge_in_out", true, AnimationTypeIdle, LifeStatusAny);
    }
    addAnimation("rt_wings_falling", false, AnimationTypeDamage, LifeStatusFirstHit);
    addAnimation("lt_wings_falling", false, AnimationTypeDamage, LifeStatusSecondHit);
    addAnimation("death2", false, AnimationTypeDamage, LifeStatusDead);
    // Powers are added by class name, in this order.
    for (const char* power :
         {"HealthChangeEventHandler", "FlyRandomlyEventHandler", "ChangeEquationEventHandler", "FlyPushEventHandler"}) {
        addPower(power);
    }
    // Called once every animation and power has been added.
    onAfterInit();
}

int DarkFly::computeIconSizeFromContext(int) const
{
    return IconSizeMedium;
}

} // namespace quorvane
