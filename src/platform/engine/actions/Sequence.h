#pragma once
// Runs actions one after another. The sequence keeps one clock for all of
// them, so the time a step overshoots its end in a frame is carried into the
// next step, and the whole sequence ends exactly at the sum of the
// durations. Steps that end within one frame all run in that frame, in order.
#include <memory>
#include <vector>

#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class Sequence : public ActionInterval {
public:
    static std::shared_ptr<Sequence> create(std::vector<std::shared_ptr<FiniteTimeAction>> actions);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void stop() override;
    void cancel() override;
    void update(double t) override;

    const std::vector<std::shared_ptr<FiniteTimeAction>>& getActions() const { return actions; }

private:
    explicit Sequence(std::vector<std::shared_ptr<FiniteTimeAction>> steps);

    std::vector<std::shared_ptr<FiniteTimeAction>> actions;
    std::vector<double> ends;
    int current = -1;
    bool currentFinished = true;
};

} // namespace quorvane
