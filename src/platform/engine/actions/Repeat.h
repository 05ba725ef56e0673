#pragma once
// Runs an action a number of times in a row on one clock, so the repeats
// end exactly at times x the action's duration.
#include <memory>

#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class Repeat : public ActionInterval {
public:
    static std::shared_ptr<Repeat> create(std::shared_ptr<FiniteTimeAction> action, unsigned times);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void stop() override;
    void cancel() override;
    void update(double t) override;

private:
    Repeat(std::shared_ptr<FiniteTimeAction> action, unsigned times);

    std::shared_ptr<FiniteTimeAction> inner;
    unsigned times;
    unsigned completed = 0;
};

} // namespace quorvane
