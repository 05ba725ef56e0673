/*
 * Fades the node's opacity linearly from its value at start to a fixed end value.
 */
#include "platform/engine/actions/FadeTo.h"

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<FadeTo> FadeTo::create(double seconds, double opacity)
{
    return std::shared_ptr<FadeTo>(new FadeTo(seconds, opacity));
}

std::shared_ptr<Action> FadeTo::clone() const
{
    auto copy = create(getDuration(), end);
    copy->setTag(getTag());
    return copy;
}

void FadeTo::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    if (Node* node = getTargetNode()) {
        // Read again at every start, so a rerun fades from the current opacity.
        start = node->getOpacity();
    }
}

void FadeTo::update(double t)
{
    if (Node* node = getTargetNode()) {
        // Interpolates linearly: going from 0.2 to 1.0, t = 0.5 gives 0.6.
        node->setOpacity(start + (end - start) * t);
    }
}

} // namespace quorvane
