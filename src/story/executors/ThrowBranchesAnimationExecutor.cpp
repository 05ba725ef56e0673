#include "story/executors/ThrowBranchesAnimationExecutor.h"

#include "characters/Character.h"
#include "characters/EventPayload.h"
#include "characters/EventType.h"

namespace quorvane {

void ThrowBranchesAnimationExecutor::raise()
{
    auto thrower = getCharacter();
    auto other = getRuveduzCharacter();
    raiseEvent(EventTypeThrowBranches, {}, thrower, other, thrower, EventTypeMoveEnded);
}

} // namespace quorvane
