/*
 * Builds Dovu from a state number: initCharacter stores the state, registers that state's
 * animations and the fixed power list, calls onAfterInit and then puts on the default skin. The
 * same state number later picks the attachments returned for the face and shield slots, and
 * setState changes only those, because the animations registered at init stay as they were. The
 * candy count is read from the CollectCandyEventHandler power when one is attached.
 */
#include "characters/roster/Dovu.h"

#include "characters/LifeStatus.h"
#include "characters/animation/AnimationType.h"
#include "characters/powers/CollectCandyEventHandler.h"

namespace quorvane {

void Dovu::initCharacter()
{
    initCharacter(DefaultState);
}

void Dovu::initCharacter(int state)
{
    setName(SkeletonName);
    currentState = state;
    addAnimationsForState();
    // Each power is added by name, in list order, before onAfterInit runs.
    for (const char* power :
         {"MoveTowardsTargetEventHandler", "CollectCandyEventHandler", "ReincernationEventHandler",
          "BeatWithWeaponEventHandler", "ThrowWarHammerEventHandler", "ThrowSingleWarHammerEventHandler",
          "PushedByOpponentEventHandler", "ThrowBranchesByOpponentEventHandler", "StungByOpponentEventHandler",
          "SuperJumpEventHandler", "EarthquakeByOpponentEventHandler", "HypnotisedByOpponentEventHandler",
          "GoThroughPortalEventHandler"}) {
        addPower(power);
    }
    onAfterInit();
    // The skin goes on after onAfterInit; applySecondarySkin later swaps it through the same
    // setSkin call.
    setSkin(Skin);
}

void Dovu::addAnimationsForState()
{
    const char* blink = nullptr;
    // States 0 and 2 share one blink loop, while 3 and 7 each have their own; any other state gets
    // no blink, so state 4 adds none.
    switch (currentState) {
    case 0:
    case 2:
        blink = "dovu blinking";
        break;
    case 3:
        blink = "dovu_happy_blinking";
        break;
    case 7:
        blink = "dovu_det_blinking";
        break;
    default:
        break;
    }
    if (blink != nullptr) {
        addAnimation(blink, false, AnimationTypeIdle, LifeStatusAny);
    }
    // State 2 keeps only its blink and the looping head pulse, skipping idle and all four actions.
    // Every other state, unknown ones included, gets idle plus the four actions.
    if (currentState == 2) {
        addAnimation("pulsating head", true, AnimationTypeIdle, LifeStatusAny);
        return;
    }
    addAnimation("idle", false, AnimationTypeIdle, LifeStatusAny);
    for (const char* action :
         {"dovu hitting with hammer", "dovu hitting with hammer1", "dovu hitting with maul", "dovu with chain"}) {
        addAnimation(action, false, AnimationTypeAction, LifeStatusAny);
    }
}

void Dovu::setState(int state)
{
    currentState = state;
    updateExpressions();
}

std::map<std::string, std::string> Dovu::getSlotVsAttachmentsForCurrentState() const
{
    return {{FaceSlot, getFaceExpressionForCurrentState()}, {ShieldSlot, getShieldForCurrentState()}};
}

std::string Dovu::getFaceExpressionForCurrentState() const
{
    // States 1, 5 and 6 share the attack face, while 0, 2 and any unlisted state fall back to the
    // sad face.
    switch (currentState) {
    case 1:
    case 5:
    case 6:
        return "Dovu_attack";
    case 3:
        return "dovu_final_happy1";
    case 4:
        return "dovu_final_surprised";
    case 7:
        return "determined_max_final";
    default:
        return "dovu_final_sad1";
    }
}

std::string Dovu::getShieldForCurrentState() const
{
    // Only states 5 and 6 carry a shield, and both of them also wear the attack face.
    if (currentState == 5) {
        return "magic_shield";
    }
    if (currentState == 6) {
        return "dry_shield";
    }
    return "";
}

void Dovu::applySecondarySkin()
{
    setSkin(SecondarySkin);
}

int Dovu::getCandyCount() const
{
    // Gives 0 when no CollectCandyEventHandler power is found, for example before initCharacter
    // has added the powers.
    const auto collector = powers().filterUniqueByType<CollectCandyEventHandler>();
    return collector ? collector->candyCount() : 0;
}

int Dovu::computeIconSizeFromContext(int) const
{
    return IconSizeSmall;
}

} // namespace quorvane
