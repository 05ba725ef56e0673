/*
 * Supplies the dark-fly battle's parts to its scripted base: the skeleton event that marks an
 * impact, a lift taken from the opponent's height, the icon placement, a one-cell push of the
 * opponent and the step list. script builds the sequence: an attack bout with one damage stage,
 * the push and a jump to the attacker's cell, then a second bout with two more stages, cleanup and
 * the frame's exit.
 */
#include "story/executors/BattleWithDarkFlyAnimationExecutor.h"

#include "characters/Character.h"
#include "characters/animation/AnimationType.h"
#include "characters/animation/SkeletonEventValue.h"
#include "characters/land/LandGrid.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/JumpTo.h"
#include "platform/engine/actions/MoveTo.h"
#include "story/StoryScene.h"

namespace quorvane {

int BattleWithDarkFlyAnimationExecutor::impactEvent() const
{
    return SkeletonEventMaulImpact;
}

double BattleWithDarkFlyAnimationExecutor::liftFor(const Character& opponent) const
{
    // The lift scales with the opponent's current box height, so it is 0 for an opponent with no
    // root node.
    return LiftShare * boxOf(opponent).height;
}

void BattleWithDarkFlyAnimationExecutor::placeIconAtStart(const std::shared_ptr<Character>& opponent)
{
    positionImpactIconForOpponent(opponent, true);
}

void BattleWithDarkFlyAnimationExecutor::moveToNextGrid(const std::shared_ptr<Character>& opponent)
{
    auto scene = getScene();
    auto land = scene ? scene->getLand() : nullptr;
    if (!land || !opponent) {
        return;
    }
    const Point ground = opponent->getGroundPosition();
    // The ground point is turned into grid coordinates, and the opponent then moves to the cell
    // one column to the right in the same row.
    const Point cell = land->content2GridCoord(float(ground.x), float(ground.y));
    opponent->runAction(MoveTo::create(MoveSeconds, land->grid2ContentCoord(float(cell.x + 1), float(cell.y))));
}

std::vector<std::shared_ptr<FiniteTimeAction>>
BattleWithDarkFlyAnimationExecutor::script(const std::shared_ptr<Character>& attacker,
                                           const std::shared_ptr<Character>& opponent)
{
    // Each call builds an opponent step that enqueues the damage animation with the given life
    // status.
    const auto stage = [this, &opponent](int lifeStatus) {
        return onOpponent(opponent, [lifeStatus](Character& villain) {
            villain.enqueueAnimationForEvent(AnimationTypeDamage, lifeStatus, nullptr, {}, {});
        });
    };
    auto self = this->self<BattleWithDarkFlyAnimationExecutor>();
    // The queued calls hold the opponent weakly; if it is gone, lock gives null and moveToNextGrid
    // returns without moving anything.
    const std::weak_ptr<Character> weakOpponent = opponent;
    return {
        rise(LeanDegrees),
        startAttack(attacker),
        DelayTime::create(BoutSeconds),
        stage(Dead30Stage),
        stopAttack(attacker),
        drop(-LeanDegrees),
        CallFunc::create([self, weakOpponent] { self->moveToNextGrid(weakOpponent.lock()); }),
        DelayTime::create(MoveSeconds),
        JumpTo::create(JumpSeconds, cellPoint(AttackerColumn, StoryRow), AttackerJumpHeight, 1),
        rise(LeanDegrees),
        CallFunc::create([self, weakOpponent] { self->positionImpactIconForOpponent(weakOpponent.lock(), true); }),
        startAttack(attacker),
        DelayTime::create(BoutSeconds),
        stage(Dead60Stage),
        DelayTime::create(BoutSeconds),
        stage(Dead100Stage),
        stopAttack(attacker),
        drop(-LeanDegrees),
        removeListener(attacker),
        DelayTime::create(PoseAfterSeconds),
        onOpponent(opponent, [](Character& villain) { villain.stopIdleAnimations(); }),
        exitStep(),
    };
}

} // namespace quorvane
