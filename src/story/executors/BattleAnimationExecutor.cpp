#include "story/executors/BattleAnimationExecutor.h"

#include "characters/Character.h"
#include "characters/EventPayload.h"
#include "characters/EventType.h"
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
