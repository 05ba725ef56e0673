/*
 * Blinks the node by switching its visibility on and off in equal slices of t. The visibility at
 * start is saved and put back on stop, whatever phase the blink reached.
 */
#include "platform/engine/actions/Blink.h"

#include <cmath>

#include "platform/engine/Node.h"

namespace quorvane {

std::shared_ptr<Blink> Blink::create(double seconds, int blinks)
{
    return std::shared_ptr<Blink>(new Blink(seconds, blinks));
}

std::shared_ptr<Action> Blink::clone() const
{
    auto copy = create(getDuration(), blinks);
    copy->setTag(getTag());
    return copy;
}

void Blink::startWithTarget(ActionTarget* target)
{
    ActionInterval::startWithTarget(target);
    if (Node* node = getTargetNode()) {
        originalVisible = node->isVisible();
    }
}

void Blink::stop()
{
    if (Node* node = getTargetNode()) {
        node->setVisible(originalVisible);
    }
    ActionInterval::stop();
}

void Blink::update(double t)
{
    if (Node* node = getTargetNode()) {
        const double slice = 1.0 / blinks;
        // With 2 blinks the slice is 0.5. The node is shown when t mod 0.5 is above 0.25, so each
        // slice is hidden first and then shown.
        node->setVisible(std::fmod(t, slice) > slice / 2.0);
    }
}

} // namespace quorvane
