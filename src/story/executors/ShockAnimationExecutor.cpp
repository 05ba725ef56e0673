/*
 * Runs the victim's whole knock-down and return as one action sequence on the victim's node. The
 * steps are zap and animations, a pause, a fall rotation, lying still, hiding, a reset, rotating
 * back upright while hidden, a pause, a move to the restart cell, showing, and finally exitIfDone.
 * The sequence holds the executor strongly but the characters only weakly, so callbacks skip any
 * character that is already gone.
 */
#include "story/executors/ShockAnimationExecutor.h"

#include "characters/Character.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/Hide.h"
#include "platform/engine/actions/Place.h"
#include "platform/engine/actions/RotateBy.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Show.h"

namespace quorvane {

// The victim's grid move is stopped before the sequence takes over its node's rotation and
// position.
void ShockAnimationExecutor::attack(const std::shared_ptr<Character>& victim,
                                    const std::shared_ptr<Character>& attacker)
{
    stopGridMove(victim);
    // This strong pointer keeps the executor alive until the last callback calls exitIfDone.
    auto self = this->self<ShockAnimationExecutor>();
    const std::weak_ptr<Character> weakVictim = victim;
    const std::weak_ptr<Character> weakAttacker = attacker;
    victim->runAction(Sequence::create({
        CallFunc::create([self, weakVictim, weakAttacker] {
            self->playZap();
            if (auto shocker = weakAttacker.lock()) {
                shocker->playAnimation(AttackerAnimation, false);
            }
            if (auto shocked = weakVictim.lock()) {
                shocked->setIdleAnimations(false);
                shocked->playAnimation(VictimAnimation, false);
            }
        }),
        DelayTime::create(FallAfterSeconds),
        RotateBy::create(FallSeconds, FallDegrees),
        DelayTime::create(LyingSeconds),
        Hide::create(),
        CallFunc::create([weakVictim] {
            // The reset happens while the victim is hidden and before the reverse rotation, so
            // neither change is seen.
            if (auto shocked = weakVictim.lock()) {
                shocked->resetCharacter();
            }
        }),
        RotateBy::create(StandUpSeconds, -FallDegrees),
        DelayTime::create(HiddenSeconds),
        Place::create(cellPoint(RestartColumn, StoryRow)),
        Show::create(),
        CallFunc::create([self] { self->exitIfDone(); }),
    }));
}

} // namespace quorvane
