/*
 * Hides the target node when reached. It does nothing when no node is targeted, and a clone keeps
 * the tag.
 */
#include "platform/engine/actions/Hide.h"

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<Hide> Hide::create()
{
    return std::shared_ptr<Hide>(new Hide());
}

std::shared_ptr<Action> Hide::clone() const
{
    auto copy = create();
    copy->setTag(getTag());
    return copy;
}

void Hide::update(double)
{
    if (Node* node = getTargetNode()) {
        node->setVisible(false);
    }
}

} // namespace quorvane
