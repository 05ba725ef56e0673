#pragma once
// The "BattleAnimation" frame: the opponent ("ruveduzCharacter") swings, then
// the character's weapon attack is raised; it ends when the opponent is
// defeated.
// Owned by the story scene for its frame.
#include "platform/engine/Point.h"
#include "story/executors/BaseEventExecutor.h"

namespace quorvane {

class BattleAnimationExecutor : public BaseEventExecutor {
public:
    static constexpr const char* AttackAnimation = "attack";

protected:
    void raise() override;
};

} // namespace quorvane
