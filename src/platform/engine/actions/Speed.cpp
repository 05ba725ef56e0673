/*
 * Passes start, stop and cancel on to the wrapped action as well as to itself; create returns
 * nullptr for a null action, so later calls can rely on inner.
 */
#include "platform/engine/actions/Speed.h"

namespace quorvane {

std::shared_ptr<Speed> Speed::create(std::shared_ptr<ActionInterval> action, double speed)
{
    if (!action) {
        return nullptr;
    }
    return std::shared_ptr<Speed>(new Speed(std::move(action), speed));
}

std::shared_ptr<Action> Speed::clone() const
{
    // The copy wraps a clone of the inner action and takes the current speed.
    auto copy = create(std::static_pointer_cast<ActionInterval>(inner->clone()), speed);
    copy->setTag(getTag());
    return copy;
}

void Speed::startWithTarget(ActionTarget* target)
{
    Action::startWithTarget(target);
    inner->startWithTarget(target);
}

void Speed::stop()
{
    inner->stop();
    Action::stop();
}

void Speed::cancel()
{
    inner->cancel();
    Action::cancel();
}

} // namespace quorvane
