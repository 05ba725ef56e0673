/*
 * Stops the character's story grid move, then raises the hypnotise event with the other character;
 * the frame ends on that move's EventTypeMoveEnded.
 */
#include "story/executors/HypnotiseAnimationExecutor.h"

#include "characters/Character.h"
#include "characters/events/EventPayload.h"
#include "characters/events/EventType.h"

namespace quorvane {

void HypnotiseAnimationExecutor::raise()
{
    auto character = getCharacter();
    auto other = getRuveduzCharacter();
    stopGridMove(character);
    raiseEvent(EventTypeHypnotise, {}, other, character, other, EventTypeMoveEnded);
}

} // namespace quorvane
