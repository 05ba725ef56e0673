/*
 * Reacts when the other character raises branches-thrown on itself. The thrower is told to stop
 * after its step, and the character opposite it is marked as a victim. Only the path for events
 * raised by the other character is overridden.
 */
#include "characters/powers/ThrowBranchesByOpponentEventHandler.h"

#include "characters/Character.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"

namespace quorvane {

ThrowBranchesByOpponentEventHandler::ThrowBranchesByOpponentEventHandler()
{
    addApplicableEvent(EventTypeBranchesThrown);
}

void ThrowBranchesByOpponentEventHandler::applyOnEventRaisedByOtherCharacter(
    const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>& context)
{
    const auto thrower = event->target();
    if (!thrower || !context) {
        return;
    }
    raiseEventOnCharacter(EventTypeStopAfterStep, event, context, event->data(), thrower);
    // Nothing here clears the flag.
    if (auto player = context->getOtherCharacter(thrower)) {
        player->setIsVictimOfOpponentsPower(true);
    }
}

} // namespace quorvane
