#pragma once
// The "ShockAnimation" frame: the attacker shocks the monster, which falls
// over after a second and comes back at the row's start after 4.6 s, all as
// engine actions.
// Owned by the story scene for its frame.
#include "story/executors/BaseVictimAttackExecutor.h"

namespace quorvane {

class ShockAnimationExecutor : public BaseVictimAttackExecutor {
public:
    static constexpr const char* AttackerAnimation = "attack";
    static constexpr const char* VictimAnimation = "shock_2";
    static constexpr double FallAfterSeconds = 1.0;
    static constexpr double LyingSeconds = 2.0;
    static constexpr double HiddenSeconds = 1.0;

protected:
    void attack(const std::shared_ptr<Character>& victim, const std::shared_ptr<Character>& attacker) override;
};

} // namespace quorvane
