/*
 * Jumps the node to an absolute position. The offset is computed when the action starts, and the
 * hops themselves are left to JumpBy.
 */
#include "platform/engine/actions/JumpTo.h"

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<JumpTo> JumpTo::create(double seconds, const Point& destination, double height, int jumps)
{
    return std::shared_ptr<JumpTo>(new JumpTo(seconds, destination, height, jumps));
}

std::shared_ptr<Action> JumpTo::clone() const
{
    auto copy = create(getDuration(), end, getHeight(), getJumps());
    copy->setTag(getTag());
    return copy;
}

void JumpTo::startWithTarget(ActionTarget* target)
{
    JumpBy::startWithTarget(target);
    if (Node* node = getTargetNode()) {
        // Runs after the base start. For example, end (100,0) from (30,0) jumps by (70,0),
        // recomputed on each start.
        setDelta(end - node->getPosition());
    }
}

} // namespace quorvane
