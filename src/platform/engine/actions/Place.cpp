/*
 * Puts the target node at a fixed position when reached. It does nothing when there is no node
 * target, and a clone keeps the tag.
 */
#include "platform/engine/actions/Place.h"

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<Place> Place::create(const Point& position)
{
    return std::shared_ptr<Place>(new Place(position));
}

std::shared_ptr<Action> Place::clone() const
{
    auto copy = create(position);
    copy->setTag(getTag());
    return copy;
}

void Place::update(double)
{
    if (Node* node = getTargetNode()) {
        node->setPosition(position);
    }
}

} // namespace quorvane
