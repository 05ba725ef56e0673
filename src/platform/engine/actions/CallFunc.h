#pragma once
// Calls a function when reached: a block, or a function on a target held
// weakly (nothing happens when the target is gone by then). Pending calls
// of a detached sequence still fire; cancelled ones do not.
#include <functional>
#include <memory>

#include "platform/engine/actions/ActionInstant.h"

namespace quorvane {

class CallFunc : public ActionInstant {
public:
    // A block.
    static std::shared_ptr<CallFunc> create(std::function<void()> function);
    // A function on a target, skipped when the target no longer exists.
    static std::shared_ptr<CallFunc> create(const std::weak_ptr<void>& target, std::function<void()> function);
    std::shared_ptr<Action> clone() const override;
    void update(double t) override;

private:
    CallFunc() = default;

    std::function<void()> function;
    std::weak_ptr<void> target;
    bool hasTarget = false;
};

} // namespace quorvane
