/*
 * Moves the node by an offset in a series of parabolic hops. The start position is recorded at
 * start. Each update adds a straight-line share of the offset plus the hop height. The base
 * follows outside moves, so this action stacks with other moves.
 */
#include "platform/engine/actions/JumpBy.h"

#include <cmath>

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<JumpBy> JumpBy::create(double seconds, const Point& offset, double height, int jumps)
{
    return std::shared_ptr<JumpBy>(new JumpBy(seconds, offset, height, jumps));
}

std::shared_ptr<Action> JumpBy::clone() const
{
    auto copy = create(getDuration(), delta, height, jumps);
    copy->setTag(getTag());
    return copy;
}

void JumpBy::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    if (Node* node = getTargetNode()) {
        startPosition = node->getPosition();
        previousPosition = startPosition;
    }
}

void JumpBy::update(double t)
{
    Node* node = getTargetNode();
    if (node == nullptr) {
        return;
    }
    // The fraction through the current hop. At t = 1, t × jumps is a whole number, so the hop is 0
    // and the node lands on the offset.
    const double hop = std::fmod(t * jumps, 1.0);
    // Each hop is the parabola 4·h·hop·(1−hop), zero at both ends and h at mid-hop. With 2 jumps,
    // t = 0.25 gives hop 0.5 and full height.
    const double y = height * 4.0 * hop * (1.0 - hop) + delta.y * t;
    const double x = delta.x * t;
    // Shifts the base by any movement other code made since the last update.
    startPosition += node->getPosition() - previousPosition;
    const Point next = startPosition + Point{x, y};
    node->setPosition(next);
    previousPosition = next;
}

} // namespace quorvane
