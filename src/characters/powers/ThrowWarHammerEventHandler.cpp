/*
 * Drives the war-hammer attack. applyOnEvent arms a listener for the thrower's release skeleton
 * event and queues a timeline on the thrower that lands three hits at fixed intervals. Each
 * release the animation emits calls throwWarHammer, which places the scene's tagged hammer node
 * beside the thrower and flies it to the target. Hits come only from the timeline; the landing
 * callback just shows surprise and the impact. endAttack removes the listener, so releases after
 * the last step are ignored.
 */
#include "characters/powers/ThrowWarHammerEventHandler.h"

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
#include "platform/engine/actions/FadeOut.h"
#include "platform/engine/actions/MoveTo.h"
#include "platform/engine/actions/RotateBy.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Spawn.h"

namespace quorvane {

ThrowWarHammerEventHandler::ThrowWarHammerEventHandler()
{
    addApplicableEvent(EventTypeWarHammerAttack);
    addApplicableEvent(EventTypeDied);
}

void ThrowWarHammerEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                              const std::shared_ptr<EventContext>& context)
{
    // EventTypeDied is registered but only handled in applyOnEventRaisedByOtherCharacter.
    if (event->type() != EventTypeWarHammerAttack) {
        return;
    }
    const auto thrower = event->target();
    const auto opponent = context ? context->getOtherCharacter(thrower) : nullptr;
    const auto scene = context ? context->scene() : nullptr;
    // With any of the three missing, no listener is armed and no timeline queued.
    if (!thrower || !opponent || !scene) {
        return;
    }
    // The target is fixed once here; every throw of this attack flies to the same point even if
    // the opponent moves.
    const Point target = positionImpactIcon(scene, *opponent, *thrower, opponent->getGroundPosition(), true);
    listenForRelease(event, context, target, std::nullopt);

    const std::weak_ptr<ThrowWarHammerEventHandler> weak = weakSelf<ThrowWarHammerEventHandler>();
    const std::weak_ptr<Character> weakThrower = thrower;
    // Builds one timeline step: a negative lifeStatus skips the status update, again restarts the
    // throw animation by going idle then starting it anew, end finishes the attack.
    const auto step = [weak, weakThrower, event, context](int lifeStatus, bool again, bool end) {
        return CallFunc::create([=] {
            auto self = weak.lock();
            auto throwerNow = weakThrower.lock();
            if (!self || !throwerNow) {
                return;
            }
            if (lifeStatus >= 0) {
                self->updateDeathStatusOfOtherCharacter(lifeStatus, event, context);
            }
            if (again) {
                self->stopAttack(throwerNow);
                self->startAttack(throwerNow);
            }
            if (end) {
                self->endAttack(throwerNow);
            }
        });
    };
    // Trace with HitIntervalSeconds 1.0 and EndAfterLastHitSeconds 0.5: start at 0 s, first hit
    // and restart at 1 s, second hit and restart at 2 s, death at 3 s with no restart, end at 3.5
    // s.
    thrower->runAction(Sequence::create({
        CallFunc::create([weak, weakThrower] {
            auto self = weak.lock();
            auto throwerNow = weakThrower.lock();
            if (self && throwerNow) {
                self->startAttack(throwerNow);
            }
        }),
        DelayTime::create(HitIntervalSeconds),
        step(LifeStatusFirstHit, true, false),
        DelayTime::create(HitIntervalSeconds),
        step(LifeStatusSecondHit, true, false),
        DelayTime::create(HitIntervalSeconds),
        step(LifeStatusDead, false, false),
        DelayTime::create(EndAfterLastHitSeconds),
        step(-1, false, true),
    }));
}

void ThrowWarHammerEventHandler::applyOnEventRaisedByOtherCharacter(const std::shared_ptr<Event>& event,
                                                                    const std::shared_ptr<EventContext>& context)
{
    if (event->type() == EventTypeDied) {
        // Raised with an empty payload.
        raiseEventOnOtherCharacter(EventTypeOpponentDefeated, event, context, EventPayload{});
    }
}

void ThrowWarHammerEventHandler::listenForRelease(const std::shared_ptr<Event>& event,
                                                  const std::shared_ptr<EventContext>& context, const Point& target,
                                                  std::optional<double> flightSeconds)
{
    // The thrower owns its listeners, and the event and the context hold the
    // thrower: the listener holds them weakly. The attack's own sequence (an
    // engine action) keeps them until endAttack removes the listener.
    const std::weak_ptr<Event> weakEvent = event;
    const std::weak_ptr<EventContext> weakContext = context;
    // The callback ignores the skeleton event's data and throws each time the release fires, until
    // endAttack removes it.
    addAnimationCallbackDataOnTarget(*event->target(),
                                     [this, weakEvent, weakContext, target, flightSeconds](const std::any&) {
                                         auto eventNow = weakEvent.lock();
                                         auto contextNow = weakContext.lock();
                                         // If the event or context has been released, that release
                                         // is skipped.
                                         if (eventNow && contextNow) {
                                             throwWarHammer(eventNow, contextNow, target, flightSeconds);
                                         }
                                     },
                                     SkeletonEventWarHammerRelease, {});
}

void ThrowWarHammerEventHandler::throwWarHammer(const std::shared_ptr<Event>& event,
                                                const std::shared_ptr<EventContext>& context, const Point& target,
                                                std::optional<double> flightSeconds)
{
    const auto thrower = event->target();
    const auto scene = context ? context->scene() : nullptr;
    if (!thrower || !scene) {
        return;
    }
    // Without a flight time, DefaultFlightSeconds applies: 0.5 s.
    const double flight = flightSeconds.value_or(DefaultFlightSeconds);
    // One hammer node, found by tag, is reused and repositioned by every throw.
    const auto hammer = scene->getChildByTag(GameController::WarHammerTag);
    if (hammer) {
        const Point at = thrower->getPosition();
        const Size box = getBoxSize(*thrower, false);
        // Equal x counts as the left side. Trace: thrower at x 100, box 60 by 90, target to the
        // right: the hammer starts at (140, y + 45); with the target to the left it starts at (60,
        // y + 45).
        const double side = target.x > at.x ? 1.0 : -1.0;
        hammer->setPosition(Point{at.x + side * box.width / SideDivisor, at.y + RiseShare * box.height});
        // The previous flight ended in a fade-out, so opacity is restored before each throw.
        hammer->setOpacity(1.0);
        // Scales the hammer so its width is the view width divided by IconWidthDivisor; a zero
        // content width skips scaling rather than dividing by zero.
        if (const double contentWidth = hammer->getContentSize().width; contentWidth > 0.0) {
            hammer->setScale(szWin().width / IconWidthDivisor / contentWidth);
        }
    }
    // Raised as the flight begins, not when it lands.
    raiseEvent(EventTypeWarHammerThrown, event, context);

    const std::weak_ptr<ThrowWarHammerEventHandler> weak = weakSelf<ThrowWarHammerEventHandler>();
    const std::weak_ptr<EventContext> weakContext = context;
    // Runs after flight plus fade; the bad character's surprise is shown only when the context has
    // one.
    auto land = CallFunc::create([weak, weakContext] {
        auto self = weak.lock();
        auto contextNow = weakContext.lock();
        if (!self || !contextNow) {
            return;
        }
        if (auto bad = contextNow->badCharacter()) {
            bad->showSurprise();
        }
        self->showImpact(contextNow->scene());
    });
    if (hammer) {
        // Spin and move run together for the flight time, then a FadeSeconds fade, then the
        // landing.
        hammer->runAction(Sequence::create({
            Spawn::create({RotateBy::create(flight, SpinDegrees), MoveTo::create(flight, target)}),
            FadeOut::create(FadeSeconds),
            land,
        }));
    } else {
        // Nothing to fly: the landing still comes when the hammer would have.
        thrower->runAction(Sequence::create({DelayTime::create(flight + FadeSeconds), land}));
    }
}

void ThrowWarHammerEventHandler::startAttack(const std::shared_ptr<Character>& thrower)
{
    thrower->stopOtherAnimationsAndStart(ThrowAnimation, false);
}

void ThrowWarHammerEventHandler::stopAttack(const std::shared_ptr<Character>& thrower)
{
    thrower->setIdleAnimations(true);
}

void ThrowWarHammerEventHandler::endAttack(const std::shared_ptr<Character>& thrower)
{
    // The listener goes first, so no release can start a new throw once the thrower returns to
    // idle.
    removeListenerFrom(*thrower);
    stopAttack(thrower);
}

} // namespace quorvane
