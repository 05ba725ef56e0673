/*
 * Instant action that flips its target node's visibility each time it runs, so running it twice
 * leaves the node as it was; it keeps no state besides the tag.
 */
#include "platform/engine/actions/ToggleVisibility.h"

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<ToggleVisibility> ToggleVisibility::create()
{
    return std::shared_ptr<ToggleVisibility>(new ToggleVisibility());
}

std::shared_ptr<Action> ToggleVisibility::clone() const
{
    auto copy = create();
    copy->setTag(getTag());
    return copy;
}

void ToggleVisibility::update(double)
{
    if (Node* node = getTargetNode()) {
        node->setVisible(!node->isVisible());
    }
}

} // namespace quorvane
