/*
 * Moves the node by an offset linearly over t, keeping any movement made by other code in the
 * meantime. A clone keeps the offset, duration and tag.
 */
#include "platform/engine/actions/MoveBy.h"

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<MoveBy> MoveBy::create(double seconds, const Point& offset)
{
    return std::shared_ptr<MoveBy>(new MoveBy(seconds, offset));
}

std::shared_ptr<Action> MoveBy::clone() const
{
    auto copy = create(getDuration(), delta);
    copy->setTag(getTag());
    return copy;
}

void MoveBy::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    if (Node* node = getTargetNode()) {
        startPosition = node->getPosition();
        previousPosition = startPosition;
    }
}

void MoveBy::update(double t)
{
    Node* node = getTargetNode();
    if (node == nullptr) {
        return;
    }
    // Folds in moves made by others since the last update. A shake of (0,2) raises this move's
    // base by 2.
    startPosition += node->getPosition() - previousPosition;
    // Only this action's share is added: an offset of (10,0) at t = 0.3 contributes (3,0).
    const Point next = startPosition + delta * t;
    node->setPosition(next);
    previousPosition = next;
}

} // namespace quorvane
