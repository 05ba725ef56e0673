/*
 * Makes the bad character sting the good one when both stand on the same cell, or without any
 * check on a sting event. The character's own events and those raised by the other character both
 * go through applyPower. The good character receives a stung event that carries this event's data,
 * and the attacker is mirrored for a while when it stands to the right of the player.
 */
#include "characters/powers/StingEventHandler.h"

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/Contact.h"
#include "characters/land/LandGrid.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/FlipX.h"
#include "platform/engine/actions/Sequence.h"

namespace quorvane {

StingEventHandler::StingEventHandler()
{
    addApplicableEvent(EventTypeMidJump);
    addApplicableEvent(EventTypeSting);
}

void StingEventHandler::applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context)
{
    applyPower(event, context);
}

void StingEventHandler::applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                                           const std::shared_ptr<EventContext>& context)
{
    applyPower(event, context);
}

void StingEventHandler::applyPower(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context)
{
    if (!isContextComplete(context)) {
        return;
    }
    const auto player = context->goodCharacter();
    const auto attacker = context->badCharacter();
    if (!player || !attacker || player->isVictimOfOpponentsPower()) {
        return;
    }
    // Stricter than the shock: the characters must share a cell, not merely stand close on one
    // row.
    if (!Contact::sameCell(*player, *attacker, *context->land()) && event->type() != EventTypeSting) {
        return;
    }
    raiseEventOnCharacter(EventTypeStung, event, context, event->data(), player);
    // The attacker is mirrored only when it stands to the right of the player, and only for
    // FacingSeconds.
    if (Contact::isRightOf(*attacker, *player)) {
        faceFor(*attacker, FacingSeconds);
    }
    attacker->playAnimation(StingAnimation, false);
    context->scene()->playSound(ZapSound);
}

// Runs as an action on the attacker, so applyPower returns at once and the flip back comes later.
void StingEventHandler::faceFor(Character& attacker, double seconds)
{
    // The node's flip toggles on every call, so the second one turns back.
    attacker.runAction(Sequence::create({FlipX::create(true), DelayTime::create(seconds), FlipX::create(false)}));
}

} // namespace quorvane
