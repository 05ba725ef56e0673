#pragma once
// Moves a node by an offset. Moves stack: what else moves the node meanwhile
// (another move, a shake) is kept, only this action's share is applied.
#include <memory>

#include "platform/engine/Point.h"
#include "platform/engine/actions/ActionInterval.h"

namespace quorvane {

class MoveBy : public ActionInterval {
public:
    static std::shared_ptr<MoveBy> create(double seconds, const Point& offset);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;
    void update(double t) override;

protected:
    MoveBy(double seconds, const Point& offset) : ActionInterval(seconds), delta(offset) {}
    void setDelta(const Point& offset) { delta = offset; }
    const Point& getStartPosition() const { return startPosition; }

private:
    Point delta;
    Point startPosition;
    Point previousPosition;
};

} // namespace quorvane
