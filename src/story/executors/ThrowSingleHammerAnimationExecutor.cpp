/*
 * Raises the single war-hammer attack with the frame's life status as payload, passing the
 * character twice and the other figure once, and ends on the health change.
 */
#include "story/executors/ThrowSingleHammerAnimationExecutor.h"

#include "characters/Character.h"
#include "characters/events/EventPayload.h"
#include "characters/events/EventType.h"
#include "story/frames/BattleFrameData.h"

namespace quorvane {

void ThrowSingleHammerAnimationExecutor::raise()
{
    auto character = getCharacter();
    auto other = getRuveduzCharacter();
    const BattleFrameData battle(getFrameData());
    raiseEvent(EventTypeSingleWarHammerAttack, battle.getLifeStatus(), character, character, other,
               EventTypeHealthChange);
}

} // namespace quorvane
