#pragma once
// Moves a node to a position (the offset is taken when the action starts).
#include <memory>

#include "platform/engine/actions/MoveBy.h"

namespace quorvane {

class MoveTo : public MoveBy {
public:
    static std::shared_ptr<MoveTo> create(double seconds, const Point& destination);
    std::shared_ptr<Action> clone() const override;
    void startWithTarget(ActionTarget* target) override;

private:
    MoveTo(double seconds, const Point& destination) : MoveBy(seconds, Point{}), end(destination) {}

    Point end;
};

} // namespace quorvane
