/*
 * Makes Hypno hypnotise the player on any event this handler receives, whether it was raised by
 * Hypno or by the other character. The player must be on the same row within reach, unless the
 * event is a forced hypnosis. When it fires, Hypno plays the rings animation and Hypnotised is
 * raised on the player.
 */
#include "characters/powers/HypnotiseEventHandler.h"

#include "characters/Character.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/Contact.h"
#include "characters/land/LandGrid.h"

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
    // The same check serves events raised by either character.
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
    if (!player || !hypno || player->isVictimOfOpponentsPower()) {
        return;
    }
    const LandGrid& land = *context->land();
    // The reach is one and a half cell widths, so with 100-point cells it is under 150 points.
    const bool near = Contact::sameRowCloserThan(*player, *hypno, land, ReachCells * land.cellWidth());
    // The forced event skips the distance test, but it still needs a complete context and a player
    // that is not already a victim.
    if (!near && event->type() != EventTypeHypnotise) {
        return;
    }
    hypno->playAnimation(RingsAnimation, true);
    raiseEventOnCharacter(EventTypeHypnotised, event, context, event->data(), player);
}

} // namespace quorvane
