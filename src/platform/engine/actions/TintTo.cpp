/*
 * Blends a node's colour from the one read at start to end, linearly per component.
 */
#include "platform/engine/actions/TintTo.h"

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<TintTo> TintTo::create(double seconds, const Color& color)
{
    return std::shared_ptr<TintTo>(new TintTo(seconds, color));
}

std::shared_ptr<Action> TintTo::clone() const
{
    auto copy = create(getDuration(), end);
    copy->setTag(getTag());
    return copy;
}

void TintTo::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    if (Node* node = getTargetNode()) {
        start = node->getColor();
    }
}

void TintTo::update(double t)
{
    if (Node* node = getTargetNode()) {
        // Only red, green and blue are blended, and the new Color is built from those three; start
        // red 0.2, end 1.0 and t=0.5 give 0.6.
        node->setColor(
            Color{start.r + (end.r - start.r) * t, start.g + (end.g - start.g) * t, start.b + (end.b - start.b) * t});
    }
}

} // namespace quorvane
