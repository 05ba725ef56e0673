/*
 * Registers for countdown and after-move events and decides when the earthquake acts: on a
 * super-jump event, or on an after-move event while the handler's status is StatusActing.
 */
#include "characters/EarthquakeEventHandler.h"

#include "characters/Event.h"
#include "characters/EventType.h"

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
