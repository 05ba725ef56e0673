/*
 * Builds the Platos bout for the shared battle base: the maul's impact event, the lift applied to
 * the opponent, and the ordered steps of the frame's sequence. The script runs two maul bouts.
 * After the first, Platos jumps aside and the impact icon is moved to it. The monster then jumps
 * after it and mauls again, and Platos jumps away while fading and shrinking. Both opponent moves
 * are built through onOpponent, which hands each callback the villain.
 */
#include "story/executors/BattleWithPlatosAnimationExecutor.h"

#include "characters/Character.h"
#include "characters/animation/SkeletonEventValue.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/JumpTo.h"
#include "platform/engine/actions/ScaleBy.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Spawn.h"

namespace quorvane {

int BattleWithPlatosAnimationExecutor::impactEvent() const
{
    // The maul's impact event; the hammer frame returns its own event instead.
    return SkeletonEventMaulImpact;
}

double BattleWithPlatosAnimationExecutor::liftFor(const Character& opponent) const
{
    // The lift is 90% of the opponent's box height, so a box 200 high gives 180.
    return LiftShare * boxOf(opponent).height;
}

std::vector<std::shared_ptr<FiniteTimeAction>>
BattleWithPlatosAnimationExecutor::script(const std::shared_ptr<Character>& attacker,
                                          const std::shared_ptr<Character>& opponent)
{
    // All three target cells lie on row 3, at columns 3 (dodge), 4 (monster) and 2 (escape); each
    // is computed once, before any step runs.
    const Point dodge = cellPoint(DodgeColumn, StoryRow);
    const Point follow = cellPoint(AttackerColumn, StoryRow);
    const Point escape = cellPoint(EscapeColumn, StoryRow);
    // The strong self keeps the executor alive until the dodge callback has run. The weak opponent
    // does not keep the character alive, and its lock may give null when the callback runs.
    auto self = this->self<BattleWithPlatosAnimationExecutor>();
    const std::weak_ptr<Character> weakOpponent = opponent;
    // Platos first lands on the dodge cell, with one 25-high hop over 0.5 s; only then is the
    // impact icon placed on it, with false as the side flag.
    auto dodgeStep = onOpponent(opponent, [self, weakOpponent, dodge](Character& villain) {
        villain.runAction(Sequence::create({
            JumpTo::create(JumpSeconds, dodge, OpponentJumpHeight, 1),
            CallFunc::create([self, weakOpponent] { self->positionImpactIconForOpponent(weakOpponent.lock(), false); }),
        }));
    });
    // The jump and the vanish run together. The fade to 0 and the shrink to 0.2 start 0.2 s into
    // the 0.5 s jump and last 0.25 s, so Platos is gone at 0.45 s, just before landing.
    auto escapeStep = onOpponent(opponent, [escape](Character& villain) {
        villain.runAction(Spawn::create({
            JumpTo::create(JumpSeconds, escape, OpponentJumpHeight, 1),
            Sequence::create(
                {DelayTime::create(VanishAfterSeconds),
                 Spawn::create({FadeTo::create(VanishSeconds, 0.0), ScaleBy::create(VanishSeconds, VanishScale)})}),
        }));
    });
    // Each bout opens with rise and startAttack, and stopAttack ends it before the opponent moves.
    // The monster's 50-high jump to (4, 3) comes between the two bouts. The listener is removed
    // before the exit step.
    return {
        rise(-LeanDegrees),
        startAttack(attacker),
        DelayTime::create(BoutSeconds),
        stopAttack(attacker),
        dodgeStep,
        drop(LeanDegrees),
        DelayTime::create(PauseSeconds),
        JumpTo::create(JumpSeconds, follow, AttackerJumpHeight, 1),
        rise(-LeanDegrees),
        startAttack(attacker),
        DelayTime::create(BoutSeconds),
        stopAttack(attacker),
        escapeStep,
        drop(LeanDegrees),
        removeListener(attacker),
        exitStep(),
    };
}

} // namespace quorvane
