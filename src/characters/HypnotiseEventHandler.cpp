/*
 * A power that hypnotises the good character: on an after-move or a hypnotise event, raised by its
 * own character or by another, the bad character plays its looping rings animation and raises a
 * hypnotised event on the player, passing on the event's data. An after-move counts only when the
 * two stand in the same row closer than ReachCells cell widths, while a hypnotise event needs no
 * nearness.
 */
#include "characters/HypnotiseEventHandler.h"

#include "characters/Character.h"
#include "characters/Contact.h"
#include "characters/Event.h"
#include "characters/EventContext.h"
#include "characters/EventType.h"
#include "characters/LandGrid.h"

namespace quorvane {

HypnotiseEventHandler::HypnotiseEventHandler()
{
    addApplicableEvent(EventTypeAfterMove);
    addApplicableEvent(EventTypeHypnotise);
}

void HypnotiseEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                         const std::shared_ptr<EventContext>& context)
{
    applyPower(event, context);
}

void HypnotiseEventHandler::applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                                               const std::shared_ptr<EventContext>& context)
{
    applyPower(event, context);
}

void HypnotiseEventHandler::applyPower(const std::shared_ptr<Event>& event,
                                       const std::shared_ptr<EventContext>& context)
{
    if (!isContextComplete(context)) {
        return;
    }
    const auto player = context->goodCharacter();
    const auto hypno = context->badCharacter();
    // A player already held by an opponent's power is not hypnotised again.
    if (!player || !hypno || player->isVictimOfOpponentsPower()) {
        return;
    }
    const LandGrid& land = *context->land();
    // The reach is in points: ReachCells times the land's cell width.
    const bool near = Contact::sameRowCloserThan(*player, *hypno, land, ReachCells * land.cellWidth());
    if (!near && event->type() != EventTypeHypnotise) {
        return;
    }
    hypno->playAnimation(RingsAnimation, true);
    raiseEventOnCharacter(EventTypeHypnotised, event, context, event->data(), player);
}

} // namespace quorvane
