/*
 * Instant action that sets its target node visible; clone copies only the tag, since the action
 * has no other state.
 */
#include "platform/engine/actions/Show.h"

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<Show> Show::create()
{
    return std::shared_ptr<Show>(new Show());
}

std::shared_ptr<Action> Show::clone() const
{
    auto copy = create();
    copy->setTag(getTag());
    return copy;
}

void Show::update(double)
{
    if (Node* node = getTargetNode()) {
        node->setVisible(true);
    }
}

} // namespace quorvane
