/*
 * Makes the bad character zap the good one when the bad one is less than one cell width away on
 * the same row, or without any check on a shock event. Both the character's own events and those
 * raised by the other character go through applyPower. The good character receives a stung event
 * that carries this event's data.
 */
#include "characters/powers/ShockEventHandler.h"

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/Contact.h"
#include "characters/land/LandGrid.h"

namespace quorvane {

ShockEventHandler::ShockEventHandler()
{
    addApplicableEvent(EventTypeMidJump);
    addApplicableEvent(EventTypeShock);
}

void ShockEventHandler::applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context)
{
    applyPower(event, context);
}

void ShockEventHandler::applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                                           const std::shared_ptr<EventContext>& context)
{
    applyPower(event, context);
}

void ShockEventHandler::applyPower(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context)
{
    if (!isContextComplete(context)) {
        return;
    }
    const auto player = context->goodCharacter();
    const auto attacker = context->badCharacter();
    // A player who is already a victim is skipped, so attacks never stack.
    if (!player || !attacker || player->isVictimOfOpponentsPower()) {
        return;
    }
    const LandGrid& land = *context->land();
    const bool contact = Contact::sameRowCloserThan(*player, *attacker, land, land.cellWidth());
    // A mid-jump event needs contact; a shock event forces the attack even without it.
    if (!contact && event->type() != EventTypeShock) {
        return;
    }
    attacker->playAnimation(AttackAnimation, false);
    raiseEventOnCharacter(EventTypeStung, event, context, event->data(), player);
    context->scene()->playSound(ZapSound);
    player->playAnimation(ShockedAnimation, false);
}

} // namespace quorvane
