#pragma once
// Jumps a node by an offset in a number of hops of a height. Stacks with
// other moves like MoveBy.
#include <memory>

#include "platform/engine/Point.h"
#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class JumpBy : public ActionInterval {
public:
    static std::shared_ptr<JumpBy> create(double seconds, const Point& offset, double height, int jumps);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(double t) override;

protected:
    JumpBy(double seconds, const Point& offset, double hopHeight, int hops)
        : ActionInterval(seconds), delta(offset), height(hopHeight), jumps(hops < 1 ? 1 : hops)
    {}
    void setDelta(const Point& offset) { delta = offset; }
    double getHeight() const { return height; }
    int getJumps() const { return jumps; }

private:
    Point delta;
    double height;
    int jumps;
    Point startPosition;
    Point previousPosition;
};

} // namespace quorvane
