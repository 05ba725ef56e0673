#pragma once
// Moves a progress bar's percentage from one value to another.
#include <memory>

#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class ProgressFromTo : public ActionInterval {
public:
    static std::shared_ptr<ProgressFromTo> create(double seconds, double fromPercentage, double toPercentage);
    std::shared_ptr<Action> clone() const override;
    void update(double t) override;

private:
    ProgressFromTo(double seconds, double fromValue, double toValue)
        : ActionInterval(seconds), from(fromValue), to(toValue)
    {}

    double from;
    double to;
};

} // namespace quorvane
