/*
 * Runs a stored function once when reached. The function is either a bare block or bound to a
 * weakly held target, and it is skipped when that target has expired. Clone copies the function,
 * target, flag and tag.
 */
#include "platform/engine/actions/CallFunc.h"

namespace quorvane {

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> function)
{
    auto action = std::shared_ptr<CallFunc>(new CallFunc());
    action->function = std::move(function);
    return action;
}

std::shared_ptr<CallFunc> CallFunc::create(const std::weak_ptr<void>& target, std::function<void()> function)
{
    auto action = create(std::move(function));
    action->target = target;
    // The flag separates a bound target from a plain block, because an empty weak_ptr also fails
    // to lock.
    action->hasTarget = true;
    return action;
}

std::shared_ptr<Action> CallFunc::clone() const
{
    auto copy = std::shared_ptr<CallFunc>(new CallFunc());
    copy->function = function;
    copy->target = target;
    copy->hasTarget = hasTarget;
    copy->setTag(getTag());
    return copy;
}

void CallFunc::update(double)
{
    // Cancelled actions and empty functions do nothing.
    if (isCancelled() || !function) {
        return;
    }
    if (hasTarget) {
        // Keep the target alive while its function runs.
        const auto alive = target.lock();
        if (!alive) {
            return;
        }
        function();
        return;
    }
    // Calls a copy of the function, so the callable survives even if the call resets this action.
    const auto keep = function;
    keep();
}

} // namespace quorvane
