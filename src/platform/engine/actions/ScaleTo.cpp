/*
 * Moves a node's x and y scale linearly from the values read at start to endX and endY; the
 * single-value create uses one scale for both axes.
 */
#include "platform/engine/actions/ScaleTo.h"

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<ScaleTo> ScaleTo::create(double seconds, double scale)
{
    return create(seconds, scale, scale);
}

std::shared_ptr<ScaleTo> ScaleTo::create(double seconds, double scaleX, double scaleY)
{
    return std::shared_ptr<ScaleTo>(new ScaleTo(seconds, scaleX, scaleY));
}

std::shared_ptr<Action> ScaleTo::clone() const
{
    auto copy = create(getDuration(), endX, endY);
    copy->setTag(getTag());
    return copy;
}

void ScaleTo::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    if (Node* node = getTargetNode()) {
        startX = node->getScaleX();
        startY = node->getScaleY();
    }
}

void ScaleTo::update(double t)
{
    if (Node* node = getTargetNode()) {
        // Start 1 and end 3 at t=0.25 give 1.5; each axis is computed on its own.
        node->setScaleX(startX + (endX - startX) * t);
        node->setScaleY(startY + (endY - startY) * t);
    }
}

} // namespace quorvane
