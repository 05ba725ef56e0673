/*
 * Turns a node by a fixed angle over the action's duration: startWithTarget records the node's
 * rotation, and each update sets that start plus angle times progress.
 */
#include "platform/engine/actions/RotateBy.h"

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<RotateBy> RotateBy::create(double seconds, double degrees)
{
    return std::shared_ptr<RotateBy>(new RotateBy(seconds, degrees));
}

std::shared_ptr<Action> RotateBy::clone() const
{
    auto copy = create(getDuration(), angle);
    copy->setTag(getTag());
    return copy;
}

void RotateBy::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    if (Node* node = getTargetNode()) {
        start = node->getRotation();
    }
}

void RotateBy::update(double t)
{
    if (Node* node = getTargetNode()) {
        // With start 30 and angle 90, t=0.5 gives 75 and t=1 gives 120.
        node->setRotation(start + angle * t);
    }
}

} // namespace quorvane
