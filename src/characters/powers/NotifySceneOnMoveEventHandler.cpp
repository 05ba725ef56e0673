/*
 * Forwards each landing, return after rebirth and recovery of its character to the scene's
 * onAfterMovePlayer, passing the event unchanged.
 */
#include "characters/powers/NotifySceneOnMoveEventHandler.h"

#include "characters/GameController.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"

namespace quorvane {

NotifySceneOnMoveEventHandler::NotifySceneOnMoveEventHandler()
{
    addApplicableEvent(EventTypeAfterMove);
    addApplicableEvent(EventTypeAfterReincarnate);
    addApplicableEvent(EventTypeVictimRecovered);
}

void NotifySceneOnMoveEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                                 const std::shared_ptr<EventContext>& context)
{
    // Without a context or a scene the event is dropped silently.
    if (auto scene = context ? context->scene() : nullptr) {
        scene->onAfterMovePlayer(event);
    }
}

} // namespace quorvane
