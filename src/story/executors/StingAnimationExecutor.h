#pragma once
// The "StingAnimation" frame: the attacker stings the monster, which falls
// over after a second and comes back at the row's start after 3.5 s.
// Owned by the story scene for its frame.
#include "story/executors/BaseVictimAttackExecutor.h"

namespace quorvane {

class StingAnimationExecutor : public BaseVictimAttackExecutor {
public:
    static constexpr const char* AttackerAnimation = "rt_sting_hand";
    static constexpr double FallAfterSeconds = 1.0;
    static constexpr double HiddenAtSeconds = 2.5;
    static constexpr double ShownAfterHiddenSeconds = 1.0;

protected:
    void attack(const std::shared_ptr<Character>& victim, const std::shared_ptr<Character>& attacker) override;
    // Hides the victim and sets it upright.
    void reAnimateDovu(const std::shared_ptr<Character>& victim);
};

} // namespace quorvane
