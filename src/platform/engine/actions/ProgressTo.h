#pragma once
// Moves a progress bar's percentage from where it is to a value.
#include <memory>

#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class ProgressTo : public ActionInterval {
public:
    static std::shared_ptr<ProgressTo> create(double seconds, double toPercentage);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(double t) override;

private:
    ProgressTo(double seconds, double toValue) : ActionInterval(seconds), to(toValue) {}

    double to;
    double from = 0.0;
};

} // namespace quorvane
