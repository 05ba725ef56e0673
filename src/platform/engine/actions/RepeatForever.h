#pragma once
// Runs an action again and again until removed; the time one run overshoots
// is carried into the next.
#include <memory>

#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(std::shared_ptr<ActionInterval> action);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void stop() override;
    void cancel() override;
    bool isDone() const override { return false; }
    void step(double dt) override;
    void update(double t) override;

private:
    explicit RepeatForever(std::shared_ptr<ActionInterval> action) : inner(std::move(action)) {}

    std::shared_ptr<ActionInterval> inner;
};

} // namespace quorvane
