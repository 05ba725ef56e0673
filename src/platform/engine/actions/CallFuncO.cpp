/*
 * Calls a function with a stored std::any object, while holding both the target and the function
 * strongly. Nothing runs when the action is cancelled or when the target or function is empty.
 */
#include "platform/engine/actions/CallFuncO.h"

namespace quorvane {

std::shared_ptr<CallFuncO> CallFuncO::create(std::shared_ptr<void> target, Function function, std::any object)
{
    auto action = std::shared_ptr<CallFuncO>(new CallFuncO());
    action->target = std::move(target);
    action->function = std::move(function);
    action->object = std::move(object);
    return action;
}

std::shared_ptr<Action> CallFuncO::clone() const
{
    auto copy = create(target, function, object);
    copy->setTag(getTag());
    return copy;
}

void CallFuncO::update(double)
{
    if (isCancelled() || !target || !function) {
        return;
    }
    // Local copies keep the target and function alive through the call, even if the call releases
    // this action.
    const auto keepTarget = target;
    const auto keepFunction = function;
    keepFunction(object);
}

} // namespace quorvane
