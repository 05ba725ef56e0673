/*
 * Runs an inner action a fixed number of times on one clock spanning times × the inner duration.
 * Update maps the overall t to the current run. It finishes any runs whose end has passed by
 * updating them to 1, stopping them and restarting them. Stop and cancel reach the inner action
 * only while a run is unfinished.
 */
#include "platform/engine/actions/Repeat.h"

#include <algorithm>

namespace quorvane {

std::shared_ptr<Repeat> Repeat::create(std::shared_ptr<FiniteTimeAction> action, unsigned times)
{
    // A null inner action gives null, not a Repeat.
    if (!action) {
        return nullptr;
    }
    return std::shared_ptr<Repeat>(new Repeat(std::move(action), times));
}

// The total length is inner × count; a count of 0 gives length 0 and no runs.
Repeat::Repeat(std::shared_ptr<FiniteTimeAction> action, unsigned count)
    : ActionInterval(action->getDuration() * count), inner(std::move(action)), times(count)
{}

std::shared_ptr<Action> Repeat::clone() const
{
    auto copy = create(inner->cloneFinite(), times);
    copy->setTag(getTag());
    return copy;
}

void Repeat::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    completed = 0;
    if (times > 0) {
        inner->startWithTarget(target);
    }
}

void Repeat::stop()
{
    if (completed < times) {
        inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::cancel()
{
    if (completed < times) {
        inner->cancel();
    }
    ActionInterval::cancel();
}

void Repeat::update(double t)
{
    const double d = inner->getDuration();
    const double now = t * getDuration();
    while (completed < times && !isCancelled()) {
        const double end = d * (completed + 1);
        // Stays in the current run unless its end d·(completed+1) is within kTimeEpsilon or the
        // repeat is over. With d = 2, times = 3 and t = 0.5, now is 3: the first run finishes and
        // the second gets 0.5.
        if (!(t >= 1.0 || now + kTimeEpsilon >= end)) {
            // A zero-length inner action has no partial progress, so it gets 1.
            inner->update(d > 0.0 ? std::clamp((now - d * completed) / d, 0.0, 1.0) : 1.0);
            return;
        }
        inner->update(1.0);
        // The final update may cancel this action; then no stop or restart follows.
        if (isCancelled()) {
            return;
        }
        inner->stop();
        ++completed;
        if (completed < times) {
            // No restart after the last run, so stop and cancel leave the inner action alone.
            inner->startWithTarget(getTarget());
        }
    }
}

} // namespace quorvane
