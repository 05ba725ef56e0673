/*
 * Turns a node toward an absolute angle: startWithTarget reduces the current rotation with fmod
 * and takes the signed difference to end, wrapped into -180..180, and update adds a share of that
 * difference.
 */
#include "platform/engine/actions/RotateTo.h"

#include <cmath>

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<RotateTo> RotateTo::create(double seconds, double degrees)
{
    return std::shared_ptr<RotateTo>(new RotateTo(seconds, degrees));
}

std::shared_ptr<Action> RotateTo::clone() const
{
    auto copy = create(getDuration(), end);
    copy->setTag(getTag());
    return copy;
}

void RotateTo::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    Node* node = getTargetNode();
    if (node == nullptr) {
        return;
    }
    start = std::fmod(node->getRotation(), 360.0);
    difference = end - start;
    // Start 350 and end 10 give -340, wrapped to +20, so the node turns 20 degrees and finishes at
    // 370, which faces the same way as 10.
    while (difference > 180.0) {
        difference -= 360.0;
    }
    while (difference < -180.0) {
        difference += 360.0;
    }
}

void RotateTo::update(double t)
{
    if (Node* node = getTargetNode()) {
        node->setRotation(start + difference * t);
    }
}

} // namespace quorvane
