/*
 * Runs the hammer and maul attack as one timed action on the attacker. It places the impact icon
 * by the opponent and hooks two timeline listeners that flash it. It then rises and leans by the
 * opponent's height, starts the swing animation, lands three hits a second apart, and finally
 * undoes the rise and lean. Every delayed step holds the handler only weakly, so a step that fires
 * after the handler is gone does nothing. Died matters only when another character raises it, and
 * is passed on as OpponentDefeated.
 */
#include "characters/powers/BeatWithWeaponEventHandler.h"

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/LifeStatus.h"
#include "characters/animation/SkeletonEventValue.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "platform/engine/Node.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/MoveBy.h"
#include "platform/engine/actions/RotateBy.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Spawn.h"

namespace quorvane {

BeatWithWeaponEventHandler::BeatWithWeaponEventHandler()
{
    addApplicableEvent(EventTypeHammerAttack);
    addApplicableEvent(EventTypeMaulAttack);
    addApplicableEvent(EventTypeDied);
}

void BeatWithWeaponEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                              const std::shared_ptr<EventContext>& context)
{
    // Died is registered but is ignored when this handler's own character raises it.
    if (event->type() != EventTypeHammerAttack && event->type() != EventTypeMaulAttack) {
        return;
    }
    const auto attacker = event->target();
    const auto opponent = context ? context->getOtherCharacter(attacker) : nullptr;
    const auto scene = context ? context->scene() : nullptr;
    // Without a scene or opponent nothing is hooked, so there is no listener for stopAttack to
    // remove.
    if (!attacker || !opponent || !scene) {
        return;
    }
    positionImpactIcon(scene, *opponent);
    // The listeners hold the scene weakly. The data must stay a weak_ptr<GameController>, because
    // the any_cast in the lambda throws std::bad_any_cast for any other type.
    const std::weak_ptr<GameController> weakScene = scene;
    const auto flash = [this](const std::any& object) {
        showImpact(std::any_cast<std::weak_ptr<GameController>>(object).lock());
    };
    addAnimationCallbackDataOnTarget(*attacker, flash, SkeletonEventHammerImpact, weakScene);
    addAnimationCallbackDataOnTarget(*attacker, flash, SkeletonEventMaulImpact, weakScene);
    const auto opponentNode = opponent->getRootNode();
    // The rise is the opponent's load-time box height times its root node's Y scale, or times 1
    // without a node: a 300-high box at scale 0.5 lifts the attacker 150.
    const double rise = getBoxSize(*opponent, true).height * (opponentNode ? opponentNode->getScaleY() : 1.0);

    const std::weak_ptr<BeatWithWeaponEventHandler> weak = weakSelf<BeatWithWeaponEventHandler>();
    const auto hit = [weak, event, context](int lifeStatus) {
        return CallFunc::create([weak, event, context, lifeStatus] {
            if (auto self = weak.lock()) {
                self->updateDeathStatusOfOtherCharacter(lifeStatus, event, context);
            }
        });
    };
    const std::weak_ptr<Character> weakAttacker = attacker;
    // Timeline from the start: rise and lean until 0.2 s, then the swing starts, the first hit
    // lands at 1.2 s, the second at 2.2 s, death at 3.2 s, and the return begins at 3.7 s.
    attacker->runAction(Sequence::create({
        Spawn::create({MoveBy::create(RiseSeconds, Point{0.0, rise}), RotateBy::create(RiseSeconds, LeanDegrees)}),
        CallFunc::create([weak, event] {
            if (auto self = weak.lock()) {
                self->startAttack(event);
            }
        }),
        DelayTime::create(FirstHitSeconds),
        hit(LifeStatusFirstHit),
        DelayTime::create(HitIntervalSeconds),
        hit(LifeStatusSecondHit),
        DelayTime::create(HitIntervalSeconds),
        hit(LifeStatusDead),
        DelayTime::create(AfterLastHitSeconds),
        CallFunc::create([weak, weakAttacker, rise] {
            // The attacker is captured weakly as well, so a character gone by then is not moved
            // back.
            auto self = weak.lock();
            auto attackerNow = weakAttacker.lock();
            if (self && attackerNow) {
                self->stopAttack(attackerNow, rise);
            }
        }),
    }));
}

void BeatWithWeaponEventHandler::applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                                                    const std::shared_ptr<EventContext>& context)
{
    if (event->type() == EventTypeDied) {
        raiseEventOnOtherCharacter(EventTypeOpponentDefeated, event, context, EventPayload{});
    }
}

void BeatWithWeaponEventHandler::startAttack(const std::shared_ptr<Event>& event)
{
    const auto attacker = event->target();
    if (!attacker) {
        return;
    }
    if (event->type() == EventTypeHammerAttack) {
        attacker->stopOtherAnimationsAndStart(HammerAnimation, true);
    } else if (event->type() == EventTypeMaulAttack) {
        attacker->stopOtherAnimationsAndStart(MaulAnimation, true);
    }
}

void BeatWithWeaponEventHandler::stopAttack(const std::shared_ptr<Character>& attacker, double rise)
{
    // Undoes the rise and lean with the same rise value captured at the start, so the attacker
    // ends where it began.
    attacker->runAction(
        Spawn::create({MoveBy::create(RiseSeconds, Point{0.0, -rise}), RotateBy::create(RiseSeconds, -LeanDegrees)}));
    // Called twice because applyOnEvent adds two listeners, one for each impact skeleton event.
    removeListenerFrom(*attacker);
    removeListenerFrom(*attacker);
    attacker->setIdleAnimations(true);
}

} // namespace quorvane
