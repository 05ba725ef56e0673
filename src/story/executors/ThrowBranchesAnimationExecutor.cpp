/*
 * Raises the throw-branches event with an empty payload, passing the thrower in two argument
 * places and the other figure in one, and ends on the move's end.
 */
#include "story/executors/ThrowBranchesAnimationExecutor.h"

#include "characters/Character.h"
#include "characters/events/EventPayload.h"
#include "characters/events/EventType.h"

namespace quorvane {

void ThrowBranchesAnimationExecutor::raise()
{
    auto thrower = getCharacter();
    auto other = getRuveduzCharacter();
    raiseEvent(EventTypeThrowBranches, {}, thrower, other, thrower, EventTypeMoveEnded);
}

} // namespace quorvane
