/*
 * Knocks the victim over with a short action sequence on its node and uses executor timers for the
 * return. The sequence plays the attacker's sting animation, stops the victim's idle animations,
 * waits and rotates the victim over. At HiddenAtSeconds after the attack starts, reAnimateDovu
 * hides the victim, restores its idle animations and rotates it back. ShownAfterHiddenSeconds
 * later, positionDovu runs.
 */
#include "story/executors/StingAnimationExecutor.h"

#include "characters/Character.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/RotateBy.h"
#include "platform/engine/actions/Sequence.h"

namespace quorvane {

void StingAnimationExecutor::attack(const std::shared_ptr<Character>& victim,
                                    const std::shared_ptr<Character>& attacker)
{
    stopGridMove(victim);
    const std::weak_ptr<Character> weakVictim = victim;
    const std::weak_ptr<Character> weakAttacker = attacker;
    victim->runAction(Sequence::create({
        CallFunc::create([weakVictim, weakAttacker] {
            if (auto stinger = weakAttacker.lock()) {
                stinger->playAnimation(AttackerAnimation, false);
            }
            if (auto stung = weakVictim.lock()) {
                stung->setIdleAnimations(false);
            }
        }),
        DelayTime::create(FallAfterSeconds),
        RotateBy::create(FallSeconds, FallDegrees),
    }));
    // The zap plays at once. The timers start together with the sequence, so HiddenAtSeconds
    // counts from the attack and not from the end of the fall.
    playZap();
    // The lambdas hold `victim` strongly, so the victim lives until the second timer has run.
    afterDelay(HiddenAtSeconds, [this, victim] {
        reAnimateDovu(victim);
        afterDelay(ShownAfterHiddenSeconds, [this, victim] { positionDovu(victim); });
    });
}

// Hiding comes first, so the stand-up rotation runs unseen.
void StingAnimationExecutor::reAnimateDovu(const std::shared_ptr<Character>& victim)
{
    victim->setVisible(false);
    victim->setIdleAnimations(true);
    victim->runAction(RotateBy::create(StandUpSeconds, -FallDegrees));
}

} // namespace quorvane
