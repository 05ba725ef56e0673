#pragma once
// An action spread over its duration: each frame it is told how far it has
// come (update with 0..1). Time counts from the frame time at which it was
// run, so an action run for 1.0 s is done exactly 1.0 s of frames later.
#include "platform/engine/actions/FiniteTimeAction.h"

namespace quorvane {

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(ActionTarget* target) override;
    bool isDone() const override;
    void step(double dt) override;
    double getElapsed() const { return elapsed; }

protected:
    explicit ActionInterval(double seconds) : FiniteTimeAction(seconds) {}

private:
    double elapsed = 0.0;
};

} // namespace quorvane
