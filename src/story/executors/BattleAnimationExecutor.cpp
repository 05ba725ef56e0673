/*
 * Plays the opponent's attack animation, if there is an opponent, and raises the weapon's event on
 * the character, which is both the target and the good character. The frame ends on the
 * opponent-defeated follow-up.
 */
#include "story/executors/BattleAnimationExecutor.h"

#include "characters/Character.h"
#include "characters/events/EventPayload.h"
#include "characters/events/EventType.h"
#include "story/frames/BattleFrameData.h"

namespace quorvane {

void BattleAnimationExecutor::raise()
{
    auto character = getCharacter();
    auto opponent = getRuveduzCharacter();
    if (opponent) {
        opponent->playAnimation(AttackAnimation, false);
    }
    const BattleFrameData battle(getFrameData());
    raiseEvent(battle.getEventTypeFromWeapon(), {}, character, character, opponent, EventTypeOpponentDefeated);
}

} // namespace quorvane
