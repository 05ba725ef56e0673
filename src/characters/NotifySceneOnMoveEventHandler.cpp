/*
 * A power that tells the scene after a move, a reincarnation or a victim's recovery, by passing
 * the event to the scene's onAfterMovePlayer.
 */
#include "characters/NotifySceneOnMoveEventHandler.h"

#include "characters/Event.h"
#include "characters/EventContext.h"
#include "characters/EventType.h"
#include "characters/GameController.h"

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
    // Nothing happens without a context or a scene.
    if (auto scene = context ? context->scene() : nullptr) {
        scene->onAfterMovePlayer(event);
    }
}

} // namespace quorvane
