#pragma once
// Waits: an interval action that changes nothing.
#include <memory>

#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class DelayTime : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(double seconds);
    std::shared_ptr<Action> clone() const override;
    void update(double) override {}

private:
    explicit DelayTime(double seconds) : ActionInterval(seconds) {}
};

} // namespace quorvane
