/*
 * Declares the relative-rotation action; instances come only from create, since the constructor is
 * private.
 */
#pragma once
// Rotates a node by an angle (degrees, clockwise).
#include <memory>

#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class RotateBy : public ActionInterval {
public:
    static std::shared_ptr<RotateBy> create(double seconds, double degrees);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(double t) override;

private:
    RotateBy(double seconds, double degrees) : ActionInterval(seconds), angle(degrees) {}

    double angle;
    // The node's rotation when the action starts; stays 0 until startWithTarget finds a node.
    double start = 0.0;
};

} // namespace quorvane
