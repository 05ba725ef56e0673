#pragma once
// The "BattleWithPlatosAnimation" frame (5.6 s): the monster mauls Platos,
// which dodges to cell (3, 3); the monster follows to cell (4, 3) and mauls
// it again, and Platos escapes towards cell (2, 3), vanishing mid-jump.
// Owned by the story scene for its frame; its sequence keeps it alive.
#include "story/executors/BaseBattleWithExecutor.h"

namespace quorvane {

class BattleWithPlatosAnimationExecutor : public BaseBattleWithExecutor {
public:
    static constexpr const char* MaulAnimation = "dovu hitting with maul";
    static constexpr double LiftShare = 0.9;
    static constexpr double BoutSeconds = 2.0;
    static constexpr double PauseSeconds = 0.3;
    static constexpr double JumpSeconds = 0.5;
    static constexpr double AttackerJumpHeight = 50.0;
    static constexpr double OpponentJumpHeight = 25.0;
    static constexpr double VanishAfterSeconds = 0.2;
    static constexpr double VanishSeconds = 0.25;
    static constexpr double VanishScale = 0.2;
    static constexpr int StoryRow = 3;
    static constexpr int DodgeColumn = 3;
    static constexpr int AttackerColumn = 4;
    static constexpr int EscapeColumn = 2;

protected:
    int impactEvent() const override;
    const char* attackAnimation() const override { return MaulAnimation; }
    double liftFor(const Character& opponent) const override;
    std::vector<std::shared_ptr<FiniteTimeAction>> script(const std::shared_ptr<Character>& attacker,
                                                          const std::shared_ptr<Character>& opponent) override;
};

} // namespace quorvane
