/*
 * Builds the Zazorare bout for the shared battle base: the hammer's impact event, the full-height
 * lift, and the ordered steps of the frame's sequence. The monster leaps over the villain while
 * the villain tries a push, turns, and hammers; the villain's hurt poses are played at fixed
 * delays inside each bout. The monster then leaps back the same distance, turns again and mirrors
 * its lean. The impact icon is moved to the hero's new side before the second bout.
 */
#include "story/executors/BattleWithZazorareAnimationExecutor.h"

#include "characters/Character.h"
#include "characters/animation/SkeletonEventValue.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/JumpBy.h"
#include "platform/engine/actions/Spawn.h"

namespace quorvane {

int BattleWithZazorareAnimationExecutor::impactEvent() const
{
    // The hammer's impact event, in place of the maul's.
    return SkeletonEventHammerImpact;
}

double BattleWithZazorareAnimationExecutor::liftFor(const Character& opponent) const
{
    // The lift is the opponent's whole box height.
    return boxOf(opponent).height;
}

std::vector<std::shared_ptr<FiniteTimeAction>>
BattleWithZazorareAnimationExecutor::script(const std::shared_ptr<Character>& attacker,
                                            const std::shared_ptr<Character>& opponent)
{
    // Twice the gap from A to T along x. With A at 100 and T at 160, across.x is 120, so A lands
    // at 220, as far past T as it started before it. The way back uses -120, and y stays 0 so both
    // leaps keep the ground line.
    const Point ground = attacker->getGroundPosition();
    // To the mirror of A's place across T, and back.
    const Point across{2.0 * (opponent->getGroundPosition().x - ground.x), 0.0};
    // With a box 80 high, each leap rises 100.
    const double height = LeapHeightShare * boxOf(*opponent).height;
    // The villain's hurt poses replace whatever it plays, so each blow shows
    // at once; its attack tries play over what it is doing.
    const auto play = [this, &opponent](const char* animation, bool replace) {
        return onOpponent(opponent, [animation, replace](Character& villain) {
            if (replace) {
                villain.stopOtherAnimationsAndStart(animation, false);
            } else {
                villain.playAnimation(animation, false);
            }
        });
    };
    auto self = this->self<BattleWithZazorareAnimationExecutor>();
    const std::weak_ptr<Character> weakOpponent = opponent;
    // Each leap runs alongside the villain's push, and flip turns the hero once it lands. The lean
    // signs are reversed in the second bout because the hero faces the other way. The right hand
    // falls 2 s into the first bout. The left hand falls 1 s into the second, and death plays 2 s
    // later, just before stopAttack.
    return {
        Spawn::create({JumpBy::create(LeapSeconds, across, height, 1), play(TryAttackAnimation, false)}),
        flip(attacker),
        rise(-LeanDegrees),
        startAttack(attacker),
        DelayTime::create(FirstBoutSeconds),
        play(Dead30Animation, true),
        DelayTime::create(FirstBoutRestSeconds),
        stopAttack(attacker),
        drop(LeanDegrees),
        Spawn::create(
            {JumpBy::create(LeapSeconds, Point{-across.x, 0.0}, height, 1), play(TryAttack2Animation, false)}),
        flip(attacker),
        // The hero now strikes from the other side: the impact mark follows.
        CallFunc::create([self, weakOpponent] { self->positionImpactIconForOpponent(weakOpponent.lock(), true); }),
        rise(LeanDegrees),
        startAttack(attacker),
        DelayTime::create(SecondBoutSeconds),
        play(Dead60Animation, true),
        DelayTime::create(SecondBoutRestSeconds),
        play(Dead100Animation, true),
        stopAttack(attacker),
        drop(-LeanDegrees),
        removeListener(attacker),
        exitStep(),
    };
}

} // namespace quorvane
