#pragma once
// Blinks a node a number of times; when it stops, the node's visibility is
// what it was before.
#include <memory>

#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class Blink : public ActionInterval {
public:
    static std::shared_ptr<Blink> create(double seconds, int blinks);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void stop() override;
    void update(double t) override;

private:
    Blink(double seconds, int count) : ActionInterval(seconds), blinks(count < 1 ? 1 : count) {}

    int blinks;
    bool originalVisible = true;
};

} // namespace quorvane
