/*
 * Moves the target node along a cubic Bezier curve whose points are offsets from where the node
 * was when the action started. startWithTarget records that start position. Each update evaluates
 * the curve at t and places the node at the start plus that offset. The start is first shifted by
 * any movement other code made since the last update, so those moves are kept.
 */
#include "platform/engine/actions/BezierBy.h"

#include "platform/engine/Node.h"

namespace quorvane {

namespace {
// Evaluates a cubic Bezier in one coordinate. Update passes a = 0, so t = 0 gives 0 and t = 1
// gives d. At t = 0.5 the four weights are 0.125, 0.375, 0.375 and 0.125.
double bezier(double a, double b, double c, double d, double t)
{
    const double u = 1.0 - t;
    return u * u * u * a + 3.0 * t * u * u * b + 3.0 * t * t * u * c + t * t * t * d;
}
} // namespace

std::shared_ptr<BezierBy> BezierBy::create(double seconds, const Point& control1, const Point& control2,
                                           const Point& end)
{
    return std::shared_ptr<BezierBy>(new BezierBy(seconds, control1, control2, end));
}

std::shared_ptr<Action> BezierBy::clone() const
{
    auto copy = create(getDuration(), control1, control2, end);
    copy->setTag(getTag());
    return copy;
}

void BezierBy::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    if (Node* node = getTargetNode()) {
        startPosition = node->getPosition();
        previousPosition = startPosition;
    }
}

void BezierBy::update(double t)
{
    Node* node = getTargetNode();
    if (node == nullptr) {
        return;
    }
    const Point offset{bezier(0.0, control1.x, control2.x, end.x, t), bezier(0.0, control1.y, control2.y, end.y, t)};
    // Folds into the base whatever moved the node since this action last placed it. If another
    // action shifted it by (3,0), the curve carries on 3 to the right.
    startPosition += node->getPosition() - previousPosition;
    const Point next = startPosition + offset;
    node->setPosition(next);
    previousPosition = next;
}

} // namespace quorvane
