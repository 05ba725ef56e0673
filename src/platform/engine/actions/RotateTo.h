#pragma once
// Rotates a node to an angle (degrees, clockwise) the short way round.
#include <memory>

#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class RotateTo : public ActionInterval {
public:
    static std::shared_ptr<RotateTo> create(double seconds, double degrees);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(double t) override;

private:
    RotateTo(double seconds, double degrees) : ActionInterval(seconds), end(degrees) {}

    double end;
    double start = 0.0;
    double difference = 0.0;
};

} // namespace quorvane
