#pragma once
// An action with a known duration: the kind that sequences, spawns and
// repeats are made of.
#include "platform/engine/actions/Action.h"

namespace quorvane {

class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration; }
    std::shared_ptr<FiniteTimeAction> cloneFinite() const
    {
        return std::static_pointer_cast<FiniteTimeAction>(clone());
    }

protected:
    explicit FiniteTimeAction(double seconds) : duration(seconds < 0.0 ? 0.0 : seconds) {}
    void setDuration(double seconds) { duration = seconds < 0.0 ? 0.0 : seconds; }

private:
    double duration = 0.0;
};

} // namespace quorvane
