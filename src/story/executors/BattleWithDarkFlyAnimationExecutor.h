#pragma once
// The "BattleWithDarkFlyAnimation" frame (10.3 s): the monster mauls DarkFly
// (first damage stage), which moves one column on; the monster follows to
// cell (3, 3) and mauls it to death (second and last stages, through its
// damage queue). DarkFly keeps its last pose.
// Owned by the story scene for its frame; its sequence keeps it alive.
#include "story/executors/BaseBattleWithExecutor.h"

namespace quorvane {

class BattleWithDarkFlyAnimationExecutor : public BaseBattleWithExecutor {
public:
    static constexpr const char* MaulAnimation = "dovu hitting with maul";
    static constexpr double LiftShare = 0.9;
    static constexpr double BoutSeconds = 2.0;
    static constexpr double MoveSeconds = 1.0;
    static constexpr double JumpSeconds = 0.5;
    static constexpr double AttackerJumpHeight = 50.0;
    static constexpr double PoseAfterSeconds = 2.0;
    static constexpr int StoryRow = 3;
    static constexpr int AttackerColumn = 3;
    static constexpr int Dead30Stage = 0;
    static constexpr int Dead60Stage = 1;
    static constexpr int Dead100Stage = 2;

    // T moves one column to the right over a second.
    void moveToNextGrid(const std::shared_ptr<Character>& opponent);

protected:
    int impactEvent() const override;
    const char* attackAnimation() const override { return MaulAnimation; }
    double liftFor(const Character& opponent) const override;
    void placeIconAtStart(const std::shared_ptr<Character>& opponent) override;
    std::vector<std::shared_ptr<FiniteTimeAction>> script(const std::shared_ptr<Character>& attacker,
                                                          const std::shared_ptr<Character>& opponent) override;
};

} // namespace quorvane
