/*
 * Shifts a node's red, green and blue by fixed amounts over the duration, starting from the colour
 * read at start; each component moves linearly with progress.
 */
#include "platform/engine/actions/TintBy.h"

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<TintBy> TintBy::create(double seconds, double deltaRed, double deltaGreen, double deltaBlue)
{
    return std::shared_ptr<TintBy>(new TintBy(seconds, deltaRed, deltaGreen, deltaBlue));
}

std::shared_ptr<Action> TintBy::clone() const
{
    auto copy = create(getDuration(), deltaR, deltaG, deltaB);
    copy->setTag(getTag());
    return copy;
}

void TintBy::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    if (Node* node = getTargetNode()) {
        start = node->getColor();
    }
}

void TintBy::update(double t)
{
    if (Node* node = getTargetNode()) {
        // No clamping here: start red 0.8 with delta 0.5 hands 1.3 to setColor at t=1.
        node->setColor(Color{start.r + deltaR * t, start.g + deltaG * t, start.b + deltaB * t});
    }
}

} // namespace quorvane
