#pragma once
// Scales a node by a factor of the scale it has when the action starts.
#include <memory>

#include "platform/engine/actions/ScaleTo.h"

namespace quorvane {

class ScaleBy : public ScaleTo {
public:
    static std::shared_ptr<ScaleBy> create(double seconds, double factor);
    static std::shared_ptr<ScaleBy> create(double seconds, double factorX, double factorY);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;

private:
    ScaleBy(double seconds, double fx, double fy) : ScaleTo(seconds, 1.0, 1.0), factorX(fx), factorY(fy) {}

    double factorX;
    double factorY;
};

} // namespace quorvane
