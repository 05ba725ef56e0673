/*
 * Removes the target node from its parent with clean-up when reached, and does nothing when no
 * node is targeted.
 */
#include "platform/engine/actions/RemoveSelf.h"

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<RemoveSelf> RemoveSelf::create()
{
    return std::shared_ptr<RemoveSelf>(new RemoveSelf());
}

std::shared_ptr<Action> RemoveSelf::clone() const
{
    auto copy = create();
    copy->setTag(getTag());
    return copy;
}

void RemoveSelf::update(double)
{
    if (Node* node = getTargetNode()) {
        // Clean-up stops the node's actions, possibly including the one running this update.
        node->removeFromParentAndCleanup(true);
    }
}

} // namespace quorvane
