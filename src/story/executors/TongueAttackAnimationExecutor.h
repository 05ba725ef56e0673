#pragma once
// The "TongueAttackAnimation" frame: the attacker licks the monster, which
// is slimed and falls over at once and comes back at the row's start after 3.5 s.
// Owned by the story scene for its frame.
#include "story/executors/BaseVictimAttackExecutor.h"

namespace quorvane {

class TongueAttackAnimationExecutor : public BaseVictimAttackExecutor {
public:
    static constexpr const char* AttackerAnimation = "fast_attack";
    static constexpr const char* VictimAnimation = "slime";
    static constexpr double FallAfterSeconds = 0.2;
    static constexpr double HiddenAtSeconds = 2.5;
    static constexpr double ShownAfterHiddenSeconds = 1.0;
    // The monster's plain state after the slime.
    static constexpr int RecoveredState = 0;

protected:
    void attack(const std::shared_ptr<Character>& victim, const std::shared_ptr<Character>& attacker) override;
    // Hides the victim, resets it and sets it upright.
    void reAnimateDovu(const std::shared_ptr<Character>& victim);
};

} // namespace quorvane
