/*
 * Interpolates one named float property linearly. The start value is fixed when the action starts,
 * and each update writes start + (to − start)·t.
 */
#include "platform/engine/actions/ActionTween.h"

#include "platform/engine/ActionTarget.h"

namespace quorvane {

std::shared_ptr<ActionTween> ActionTween::create(double seconds, const std::string& key, double from, double to)
{
    return std::shared_ptr<ActionTween>(new ActionTween(seconds, key, from, to));
}

std::shared_ptr<ActionTween> ActionTween::createFromCurrent(double seconds, const std::string& key, double to)
{
    return std::shared_ptr<ActionTween>(new ActionTween(seconds, key, std::nullopt, to));
}

std::shared_ptr<Action> ActionTween::clone() const
{
    // The optional `from` is kept, so a clone of a createFromCurrent tween reads its start afresh
    // on its own target.
    auto copy = std::shared_ptr<ActionTween>(new ActionTween(getDuration(), key, from, to));
    copy->setTag(getTag());
    return copy;
}

void ActionTween::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    // Start value: the explicit `from` if given, else the target's current value, else `to`. The
    // last two fallbacks make the tween hold still.
    if (from) {
        start = *from;
    } else if (target != nullptr) {
        start = target->getFloatProperty(key).value_or(to);
    } else {
        start = to;
    }
}

void ActionTween::update(double t)
{
    // A detached tween writes nothing.
    if (ActionTarget* target = getTarget()) {
        target->setFloatProperty(key, start + (to - start) * t);
    }
}

} // namespace quorvane
