/*
 * Sets the node's Y mirroring to a fixed value when reached. Clone copies the value and tag.
 * Targets that are not nodes are ignored.
 */
#include "platform/engine/actions/FlipY.h"

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<FlipY> FlipY::create(bool flip)
{
    return std::shared_ptr<FlipY>(new FlipY(flip));
}

std::shared_ptr<Action> FlipY::clone() const
{
    auto copy = create(flip);
    copy->setTag(getTag());
    return copy;
}

void FlipY::update(double)
{
    if (Node* node = getTargetNode()) {
        node->setFlipY(flip);
    }
}

} // namespace quorvane
