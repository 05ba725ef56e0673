/*
 * Adds countdown ticks and own landings to the super jump, firing on a super jump or on a landing
 * while acting.
 */
#include "characters/powers/EarthquakeEventHandler.h"

#include "characters/events/Event.h"
#include "characters/events/EventType.h"

namespace quorvane {

EarthquakeEventHandler::EarthquakeEventHandler()
{
    addApplicableEvent(EventTypeCountDown);
    addApplicableEvent(EventTypeAfterMove);
}

bool EarthquakeEventHandler::shouldActionBePerformed(const Event& event) const
{
    return event.type() == EventTypeSuperJump || (event.type() == EventTypeAfterMove && status() == StatusActing);
}

} // namespace quorvane
