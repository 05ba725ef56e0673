/*
 * Stops the character's story grid move, then raises the push event with the other character; the
 * frame ends when that move ends.
 */
#include "story/executors/PushAnimationExecutor.h"

#include "characters/Character.h"
#include "characters/events/EventPayload.h"
#include "characters/events/EventType.h"

namespace quorvane {

void PushAnimationExecutor::raise()
{
    auto character = getCharacter();
    auto other = getRuveduzCharacter();
    stopGridMove(character);
    raiseEvent(EventTypePush, {}, other, character, other, EventTypeMoveEnded);
}

} // namespace quorvane
