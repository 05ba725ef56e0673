#include "story/executors/PushAnimationExecutor.h"

#include "characters/Character.h"
#include "characters/EventPayload.h"
#include "characters/EventType.h"

namespace quorvane {

void PushAnimationExecutor::raise()
{
    auto character = getCharacter();
    auto other = getRuveduzCharacter();
    stopGridMove(character);
    raiseEvent(EventTypePush, {}, other, character, other, EventTypeMoveEnded);
}

} // namespace quorvane
