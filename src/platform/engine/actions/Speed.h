/*
 * Declares a wrapper that multiplies each frame's time step by speed before stepping the inner
 * interval action; isDone and direct updates go straight to the inner action.
 */
#pragma once
// Runs an action faster or slower; the speed may change while it runs.
#include <memory>

#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class Speed : public Action {
public:
    static std::shared_ptr<Speed> create(std::shared_ptr<ActionInterval> action, double speed);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void stop() override;
    void cancel() override;
    bool isDone() const override { return inner->isDone(); }
    // Speed 2 turns a 0.016 s frame into 0.032 s for the inner action; speed 0 freezes it.
    void step(double dt) override { inner->step(dt * speed); }
    void update(double t) override { inner->update(t); }

    double getSpeed() const { return speed; }
    // Negative speeds are stored as 0.
    void setSpeed(double value) { speed = value < 0.0 ? 0.0 : value; }

private:
    Speed(std::shared_ptr<ActionInterval> action, double factor) : inner(std::move(action)) { setSpeed(factor); }

    std::shared_ptr<ActionInterval> inner;
    double speed = 1.0;
};

} // namespace quorvane
