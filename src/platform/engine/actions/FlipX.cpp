/*
 * Sets the node's X mirroring to a fixed value when reached. Clone copies the value and tag.
 * Targets that are not nodes are ignored.
 */
#include "platform/engine/actions/FlipX.h"

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<FlipX> FlipX::create(bool flip)
{
    return std::shared_ptr<FlipX>(new FlipX(flip));
}

std::shared_ptr<Action> FlipX::clone() const
{
    auto copy = create(flip);
    copy->setTag(getTag());
    return copy;
}

void FlipX::update(double)
{
    if (Node* node = getTargetNode()) {
        node->setFlipX(flip);
    }
}

} // namespace quorvane
