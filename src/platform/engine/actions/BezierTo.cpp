/*
 * Turns absolute Bezier points into offsets from the node's position when the action starts, then
 * lets BezierBy run the curve with those offsets.
 */
#include "platform/engine/actions/BezierTo.h"

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<BezierTo> BezierTo::create(double seconds, const Point& control1, const Point& control2,
                                           const Point& end)
{
    return std::shared_ptr<BezierTo>(new BezierTo(seconds, control1, control2, end));
}

std::shared_ptr<Action> BezierTo::clone() const
{
    auto copy = create(getDuration(), absolute1, absolute2, absoluteEnd);
    copy->setTag(getTag());
    return copy;
}

void BezierTo::startWithTarget(ActionTarget* target)
{
    BezierBy::startWithTarget(target);
    if (Node* node = getTargetNode()) {
        const Point start = node->getPosition();
        // Runs after the base start, so every start rebases from the current position. The
        // absolute points stay untouched for clone. For example, end (100,50) seen from (40,50)
        // becomes (60,0).
        setPoints(absolute1 - start, absolute2 - start, absoluteEnd - start);
    }
}

} // namespace quorvane
