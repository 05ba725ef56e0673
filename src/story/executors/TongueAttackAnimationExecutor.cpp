/*
 * Stages the tongue attack as one action sequence on the victim plus two timed follow-ups. The
 * sequence plays the attacker's and victim's one-shot animations, waits FallAfterSeconds, stops
 * the victim's grid move and tips it by FallDegrees. playZap fires at once alongside it. After
 * HiddenAtSeconds the victim is hidden, reset and turned back, and it is positioned
 * ShownAfterHiddenSeconds later.
 */
#include "story/executors/TongueAttackAnimationExecutor.h"

#include "characters/Character.h"
#include "characters/roster/Dovu.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/RotateBy.h"
#include "platform/engine/actions/Sequence.h"

namespace quorvane {

void TongueAttackAnimationExecutor::attack(const std::shared_ptr<Character>& victim,
                                           const std::shared_ptr<Character>& attacker)
{
    // The sequence's callbacks hold both characters weakly, so a character released mid-sequence
    // is skipped rather than kept alive.
    const std::weak_ptr<Character> weakVictim = victim;
    const std::weak_ptr<Character> weakAttacker = attacker;
    victim->runAction(Sequence::create({
        CallFunc::create([weakVictim, weakAttacker] {
            if (auto licker = weakAttacker.lock()) {
                licker->playAnimation(AttackerAnimation, false);
            }
            if (auto licked = weakVictim.lock()) {
                licked->setIdleAnimations(false);
                licked->playAnimation(VictimAnimation, false);
            }
        }),
        DelayTime::create(FallAfterSeconds),
        CallFunc::create([weakVictim] { stopGridMove(weakVictim.lock()); }),
        RotateBy::create(FallSeconds, FallDegrees),
    }));
    playZap();
    // The second delay starts only once the re-animation runs, so positioning happens 2.5 + 1.0 =
    // 3.5 s after the attack begins; both lambdas keep a strong victim pointer until then.
    afterDelay(HiddenAtSeconds, [this, victim] {
        reAnimateDovu(victim);
        afterDelay(ShownAfterHiddenSeconds, [this, victim] { positionDovu(victim); });
    });
}

void TongueAttackAnimationExecutor::reAnimateDovu(const std::shared_ptr<Character>& victim)
{
    victim->setVisible(false);
    victim->resetCharacter();
    // Only a Dovu victim gets the recovered state; any other character is just hidden, reset and
    // turned.
    if (auto dovu = std::dynamic_pointer_cast<Dovu>(victim)) {
        dovu->setState(RecoveredState);
    }
    // Turning by -FallDegrees cancels the fall's turn while the victim is still hidden.
    victim->runAction(RotateBy::create(StandUpSeconds, -FallDegrees));
}

} // namespace quorvane
