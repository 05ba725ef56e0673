#pragma once
// Calls a function on a target with one object argument. Target and object
// are held strongly until the action is gone, as callers expect them to
// outlive the wait (an event and its context carried through a sequence).
#include <any>
#include <functional>
#include <memory>

#include "platform/engine/actions/ActionInstant.h"

namespace quorvane {

class CallFuncO : public ActionInstant {
public:
    using Function = std::function<void(const std::any& object)>;

    // Nothing is called when `target` is null.
    static std::shared_ptr<CallFuncO> create(std::shared_ptr<void> target, Function function, std::any object);
    std::shared_ptr<Action> clone() const override;
    void update(double t) override;

    const std::any& getObject() const { return object; }

private:
    CallFuncO() = default;

    std::shared_ptr<void> target;
    Function function;
    std::any object;
};

} // namespace quorvane
