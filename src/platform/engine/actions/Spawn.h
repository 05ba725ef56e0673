#pragma once
// Runs actions together; it lasts as long as the longest of them.
#include <memory>
#include <vector>

#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class Spawn : public ActionInterval {
public:
    static std::shared_ptr<Spawn> create(std::vector<std::shared_ptr<FiniteTimeAction>> actions);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void stop() override;
    void cancel() override;
    void update(double t) override;

private:
    explicit Spawn(std::vector<std::shared_ptr<FiniteTimeAction>> parts);

    std::vector<std::shared_ptr<FiniteTimeAction>> actions;
    std::vector<bool> finished;
};

} // namespace quorvane
