/*
 * Runs one war-hammer throw on EventTypeSingleWarHammerAttack. It reads a life status, an optional
 * landing point and an optional flight time from the event data, then arms the release listener
 * inherited from ThrowWarHammerEventHandler. It then queues a timeline on the thrower that starts
 * the throw animation and, after HitAfterSeconds, applies that status and ends the attack. Event
 * data is read either as an array, item by item, or as a single integer. Any other shape keeps the
 * fatal default.
 */
#include "characters/powers/ThrowSingleWarHammerEventHandler.h"

#include <any>

#include "characters/Character.h"
#include "characters/LifeStatus.h"
#include "characters/events/Event.h"
#include "characters/events/EventContext.h"
#include "characters/events/EventType.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/Sequence.h"

namespace quorvane {

namespace {
// Accepts int, double or float held in a std::any; any other held type, or an empty any, gives
// nullopt so callers keep their defaults.
std::optional<double> numberOf(const std::any& value)
{
    if (const auto* whole = std::any_cast<int>(&value)) {
        return *whole;
    }
    if (const auto* real = std::any_cast<double>(&value)) {
        return *real;
    }
    if (const auto* single = std::any_cast<float>(&value)) {
        return *single;
    }
    return std::nullopt;
}
} // namespace

ThrowSingleWarHammerEventHandler::ThrowSingleWarHammerEventHandler()
{
    // Runs after the base constructor, which has already added EventTypeWarHammerAttack and
    // EventTypeDied through addApplicableEvent.
    setApplicableEvents({EventTypeDied, EventTypeSingleWarHammerAttack});
}

void ThrowSingleWarHammerEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                                    const std::shared_ptr<EventContext>& context)
{
    // The base three-hit timeline is never started here; died events still reach the inherited
    // applyOnEventRaisedByOtherCharacter.
    if (event->type() != EventTypeSingleWarHammerAttack) {
        return;
    }
    const auto thrower = event->target();
    const auto opponent = context ? context->getOtherCharacter(thrower) : nullptr;
    const auto scene = context ? context->scene() : nullptr;
    if (!thrower || !opponent || !scene) {
        return;
    }
    // Default landing from the opponent's ground position, kept unless the second data item holds
    // a Point.
    Point landing = positionImpactIcon(scene, *opponent, *thrower, opponent->getGroundPosition(), false);
    // A throw the story sends without data would wait for ever for a fall
    // that never comes: it counts as the fatal one.
    int lifeStatus = LifeStatusDead;
    std::optional<double> flight;
    if (const auto* items = event->data().getArray()) {
        if (items->size() > 0) {
            // A non-number first item keeps LifeStatusDead; a double is truncated by the cast, so
            // 1.7 becomes 1.
            lifeStatus = static_cast<int>(numberOf((*items)[0]).value_or(LifeStatusDead));
        }
        if (items->size() > 1) {
            if (const auto* point = std::any_cast<Point>(&(*items)[1])) {
                // The given point goes through setImpactIconPosition, and its result, not the raw
                // point, becomes the landing.
                landing = setImpactIconPosition(scene, *point);
            }
        }
        if (items->size() > 2) {
            // A third item that is not a number leaves flight empty, so throwWarHammer falls back
            // to DefaultFlightSeconds.
            flight = numberOf((*items)[2]);
        }
    } else if (const auto number = event->data().getInteger()) {
        lifeStatus = *number;
    }
    // Armed before the animation starts, so the release emitted during the throw is caught.
    listenForRelease(event, context, landing, flight);

    // Weak handles: if the handler or thrower is gone when a step runs, that step does nothing.
    const std::weak_ptr<ThrowSingleWarHammerEventHandler> weak = weakSelf<ThrowSingleWarHammerEventHandler>();
    const std::weak_ptr<Character> weakThrower = thrower;
    thrower->runAction(Sequence::create({
        CallFunc::create([weak, weakThrower] {
            auto self = weak.lock();
            auto throwerNow = weakThrower.lock();
            if (self && throwerNow) {
                self->startAttack(throwerNow);
            }
        }),
        DelayTime::create(HitAfterSeconds),
        CallFunc::create([weak, weakThrower, event, context, lifeStatus] {
            auto self = weak.lock();
            auto throwerNow = weakThrower.lock();
            if (self && throwerNow) {
                // The status is applied before endAttack removes the release listener and returns
                // the thrower to idle.
                self->updateDeathStatusOfOtherCharacter(lifeStatus, event, context);
                self->endAttack(throwerNow);
            }
        }),
    }));
}

} // namespace quorvane
