/*
 * Runs the idle, waiting and acting cycle of periodic powers on each event delivered to them.
 * Countdown events move the cycle forward, and any other event sends it back to idle.
 */
#include "characters/events/BasePeriodicActionEventHandler.h"

#include <algorithm>

#include "characters/events/Event.h"
#include "characters/events/EventType.h"
#include "data/util/QuorvaneRandom.h"

namespace quorvane {

void BasePeriodicActionEventHandler::applyOnEvent(const std::shared_ptr<Event>& event,
                                                  const std::shared_ptr<EventContext>& context)
{
    // A non-countdown event only resets the power, whatever its state, including while acting.
    if (shouldResetState(*event)) {
        currentStatus = StatusIdle;
        return;
    }
    switch (currentStatus) {
    case StatusIdle:
        // Example: draws of 7 and 5 give a wait of 5. The countdown that leaves idle only sets the
        // wait.
        ticksLeft = std::min(getWaitTimeoutLhs(context), getWaitTimeoutRhs(context));
        currentStatus = StatusWaiting;
        break;
    case StatusWaiting: {
        const int wait = ticksLeft;
        ticksLeft = wait - 1;
        // With a wait of 5, the next countdowns see 5, 4, 3, 2, 1, so the action runs on the fifth
        // countdown after the one that started the wait.
        if (wait <= 1) {
            currentStatus = StatusActing;
            onPerformPeriodicAction(event, context);
        }
        break;
    }
    // While acting, countdowns are ignored, so the action runs once per cycle until a reset.
    default:
        break;
    }
}

bool BasePeriodicActionEventHandler::shouldResetState(const Event& event) const
{
    return event.type() != EventTypeCountDown;
}

int BasePeriodicActionEventHandler::getWaitTimeoutLhs(const std::shared_ptr<EventContext>&)
{
    return QuorvaneRandom::getSharedInstance().randomBetween(MinWait, MaxWait);
}

int BasePeriodicActionEventHandler::getWaitTimeoutRhs(const std::shared_ptr<EventContext>&)
{
    return QuorvaneRandom::getSharedInstance().randomBetween(MinWait, MaxWait);
}

void BasePeriodicActionEventHandler::onPerformPeriodicAction(const std::shared_ptr<Event>&,
                                                             const std::shared_ptr<EventContext>&)
{}

} // namespace quorvane
