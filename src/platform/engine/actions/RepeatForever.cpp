/*
 * Repeats an interval action without end by driving its step directly. When the inner action
 * finishes, it is stopped and restarted, and the time that overshot its end is carried into the
 * new run. A zero-length inner action restarts once per step.
 */
#include "platform/engine/actions/RepeatForever.h"

namespace quorvane {

std::shared_ptr<RepeatForever> RepeatForever::create(std::shared_ptr<ActionInterval> action)
{
    if (!action) {
        return nullptr;
    }
    return std::shared_ptr<RepeatForever>(new RepeatForever(std::move(action)));
}

std::shared_ptr<Action> RepeatForever::clone() const
{
    auto copy = create(std::static_pointer_cast<ActionInterval>(inner->clone()));
    copy->setTag(getTag());
    return copy;
}

void RepeatForever::startWithTarget(ActionTarget* target)
{
    Action::startWithTarget(target);
    inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    inner->stop();
    Action::stop();
}

void RepeatForever::cancel()
{
    inner->cancel();
    Action::cancel();
}

void RepeatForever::step(double dt)
{
    inner->step(dt);
    const double d = inner->getDuration();
    // Without this, a zero-length inner action would loop forever in the while below.
    if (d <= 0.0) {
        // A zero-length action runs once a frame.
        inner->startWithTarget(getTarget());
        return;
    }
    while (inner->isDone() && !isCancelled()) {
        // Time past the inner end carries over: d = 1 and elapsed 1.3 restarts the action and
        // steps 0.3.
        const double overshoot = inner->getElapsed() - d;
        inner->stop();
        inner->startWithTarget(getTarget());
        // A leftover within kTimeEpsilon is dropped rather than stepped as a near-zero tick.
        if (overshoot <= kTimeEpsilon) {
            break;
        }
        inner->step(overshoot);
    }
}

void RepeatForever::update(double t)
{
    // Passes t straight through to the inner action with no remapping.
    inner->update(t);
}

} // namespace quorvane
