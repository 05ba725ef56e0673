/*
 * Moves the node to an absolute position by turning it into a MoveBy offset when the action
 * starts.
 */
#include "platform/engine/actions/MoveTo.h"

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<MoveTo> MoveTo::create(double seconds, const Point& destination)
{
    return std::shared_ptr<MoveTo>(new MoveTo(seconds, destination));
}

std::shared_ptr<Action> MoveTo::clone() const
{
    auto copy = create(getDuration(), end);
    copy->setTag(getTag());
    return copy;
}

void MoveTo::startWithTarget(ActionTarget* target)
{
    MoveBy::startWithTarget(target);
    if (Node* node = getTargetNode()) {
        // The offset is taken from where the node is now: end (50,0) from (20,0) moves by (30,0).
        setDelta(end - node->getPosition());
    }
}

} // namespace quorvane
