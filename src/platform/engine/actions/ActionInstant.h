#pragma once
// An action that happens at one moment (show, hide, a call): its whole
// effect runs in update().
#include "platform/engine/actions/FiniteTimeAction.h"

namespace quorvane {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(ActionTarget* target) override;
    bool isDone() const override { return done; }
    void step(double dt) override;

protected:
    ActionInstant() : FiniteTimeAction(0.0) {}
    ActionInstant(const ActionInstant& other) : FiniteTimeAction(other) {}

private:
    bool done = false;
};

} // namespace quorvane
