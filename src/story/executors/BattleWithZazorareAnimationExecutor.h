#pragma once
// The "BattleWithZazorareAnimation" frame (7.8 s): the monster leaps over
// Zazorare, turns and hammers it (its right hand falls), leaps back, turns
// and hammers it again (its left hand falls, then it dies).
// Owned by the story scene for its frame; its sequence keeps it alive.
#include "story/executors/BaseBattleWithExecutor.h"

namespace quorvane {

class BattleWithZazorareAnimationExecutor : public BaseBattleWithExecutor {
public:
    static constexpr const char* HammerAnimation = "dovu hitting with hammer 1";
    static constexpr const char* TryAttackAnimation = "rt_hand_pushing";
    static constexpr const char* TryAttack2Animation = "lt_hand_pushing";
    static constexpr const char* Dead30Animation = "rt_hand_falling";
    static constexpr const char* Dead60Animation = "lt_hand_falling";
    static constexpr const char* Dead100Animation = "death";
    static constexpr double LeapSeconds = 0.5;
    // A leaps 1.25 times T's height high.
    static constexpr double LeapHeightShare = 1.25;
    static constexpr double FirstBoutSeconds = 2.0;
    static constexpr double FirstBoutRestSeconds = 1.0;
    static constexpr double SecondBoutSeconds = 1.0;
    static constexpr double SecondBoutRestSeconds = 2.0;

protected:
    int impactEvent() const override;
    const char* attackAnimation() const override { return HammerAnimation; }
    double liftFor(const Character& opponent) const override;
    std::vector<std::shared_ptr<FiniteTimeAction>> script(const std::shared_ptr<Character>& attacker,
                                                          const std::shared_ptr<Character>& opponent) override;
};

} // namespace quorvane
