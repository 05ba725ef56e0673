/*
 * Raises the create-portal event with the fixed cells InputCell and OutputCell instead of reading
 * them from the frame. Unlike Push and Hypnotise, it does not stop the character's grid move
 * first.
 */
#include "story/executors/PortalDefeatingAnimationExecutor.h"

#include "characters/Character.h"
#include "characters/events/EventPayload.h"
#include "characters/events/EventType.h"
#include "characters/powers/CreatePortalEventHandler.h"

namespace quorvane {

void PortalDefeatingAnimationExecutor::raise()
{
    auto character = getCharacter();
    auto other = getRuveduzCharacter();
    EventPayload::Dictionary portals{{CreatePortalEventHandler::InputKey, InputCell},
                                     {CreatePortalEventHandler::OutputKey, OutputCell}};
    raiseEvent(EventTypeCreatePortal, std::move(portals), other, character, other, EventTypeMoveEnded);
}

} // namespace quorvane
