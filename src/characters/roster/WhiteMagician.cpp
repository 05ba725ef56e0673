/*
 * Sets up the white magician from a state number that picks its second idle loop, and scales its
 * font size up from the base size.
 */
#include "characters/roster/WhiteMagician.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"

namespace quorvane {

void WhiteMagician::initCharacter()
{
    initCharacterWithState(DefaultState);
}

void WhiteMagician::initCharacterWithState(int state)
{
    setName(SkeletonName);
    currentState = state;
    addAnimation("idle", false, AnimationTypeIdle, LifeStatusAny);
    // State 0 adds the aura loop and state 2 the magic loop, while any other state keeps idle
    // alone, so state 1 has one idle animation.
    if (state == 0) {
        addAnimation("pulsating_aura2", false, AnimationTypeIdle, LifeStatusAny);
    } else if (state == 2) {
        addAnimation("magic_idle", false, AnimationTypeIdle, LifeStatusAny);
    }
    onAfterInit();
}

int WhiteMagician::computeIconSizeFromContext(int) const
{
    return IconSizeMedium;
}

double WhiteMagician::fontSize() const
{
    // For example, a base size of 30 gives 30 × 1.33 = 39.9.
    return SkeletonCharacter::fontSize() * FontSizeFactor;
}

} // namespace quorvane
