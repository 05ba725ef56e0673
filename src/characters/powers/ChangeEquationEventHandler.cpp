/*
 * Hands the screen the character that ended a walk and the tile it now stands on, so the screen
 * can change that tile's answer.
 */
#include "characters/powers/ChangeEquationEventHandler.h"

#include "characters/GameController.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"

namespace quorvane {

ChangeEquationEventHandler::ChangeEquationEventHandler()
{
    addApplicableEvent(EventTypeMoveEnded);
}

void ChangeEquationEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                              const std::shared_ptr<EventContext>& context)
{
    const auto scene = context ? context->scene() : nullptr;
    // Needs a scene and a target; the tile lookup's result is passed on as found.
    if (scene && event->target()) {
        scene->onChangeAnswer(event->target(), scene->findCurrentTileForPlayer(event->target()));
    }
}

} // namespace quorvane
