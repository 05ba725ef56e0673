#pragma once
// Jumps a node to a position in a number of hops of a height.
#include <memory>

#include "platform/engine/actions/JumpBy.h"

namespace quorvane {

class JumpTo : public JumpBy {
public:
    static std::shared_ptr<JumpTo> create(double seconds, const Point& destination, double height, int jumps);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;

private:
    JumpTo(double seconds, const Point& destination, double height, int jumps)
        : JumpBy(seconds, Point{}, height, jumps), end(destination)
    {}

    Point end;
};

} // namespace quorvane
