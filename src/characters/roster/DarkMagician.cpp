/*
 * Sets up the dark magician's animations and powers, with shadow2 added only in state 0. State 4
 * swaps in right-facing slot attachments. On the board its size is a share of the view height;
 * every other context defers to SkeletonCharacter.
 */
#include "characters/roster/DarkMagician.h"

#include <spdlog/spdlog.h>

#include "characters/CharacterContext.h"
#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"

namespace quorvane {

void DarkMagician::initCharacter()
{
    initCharacterWithState(DefaultState);
}

void DarkMagician::initCharacterWithState(int state)
{
    setName(SkeletonName);
    currentState = state;
    addAnimation("idle", false, AnimationTypeIdle, LifeStatusAny);
    addAnimation("eyes_glow", true, AnimationTypeIdle, LifeStatusAny);
    addAnimation("moving_tentacles", false, AnimationTypeIdle, LifeStatusAny);
    // Only state 0 adds the extra idle shadow animation.
    if (state == 0) {
        addAnimation("shadow2", false, AnimationTypeIdle, LifeStatusAny);
    }
    addAnimation("magic", false, AnimationTypeAction, LifeStatusAny);
    addPower("AppearFromAnywhereEventHandler");
    addPower("ChangeBadCharacterEventHandler");
    onAfterInit();
}

std::map<std::string, std::string> DarkMagician::getSlotVsAttachmentsForCurrentState() const
{
    spdlog::trace("getslotvsattachments");
    // Only LookingRightState maps the head, goggles glow and eyes glow to right-side attachments;
    // every other state returns the two default pairs.
    if (currentState == LookingRightState) {
        spdlog::trace("Returning custom attachments");
        return {{"head", "rt_side_face"}, {"Goggles_glow", "rt_goggles_glow"}, {"eyes_glow", "rt_eyes_glow"}};
    }
    return {{"Eyes", "Eyes"}, {"Goggles", "Goggles"}};
}

int DarkMagician::computeIconSizeFromContext(int) const
{
    return IconSizeLarge;
}

float DarkMagician::getSizeByContext(int characterContext) const
{
    if (characterContext == CharacterContextBoard) {
        // Trace: a view 768 high gives 768 × 0.25 = 192.
        return static_cast<float>(szWin().height * BoardHeightShare);
    }
    // Non-board contexts use the skeleton's own sizing.
    return SkeletonCharacter::getSizeByContext(characterContext);
}

} // namespace quorvane
