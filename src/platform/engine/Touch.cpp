/*
 * Converts view-space points (origin top left) to engine space by flipping y against the view
 * height captured at construction. All three stored points start at the touch's first location.
 */
#include "platform/engine/Touch.h"

#include "platform/engine/Node.h"

namespace quorvane {

Touch::Touch(std::int64_t touchId, Point location, double height)
    : id(touchId), locationInView(location), previousLocationInView(location), startLocationInView(location),
      viewHeight(height)
{}

Point Touch::getLocation() const
{
    return toEngine(locationInView);
}

Point Touch::getPreviousLocation() const
{
    return toEngine(previousLocationInView);
}

Point Touch::getStartLocation() const
{
    return toEngine(startLocationInView);
}

Point Touch::locationInNode(const Node& node) const
{
    return node.convertToNodeSpace(getLocation());
}

void Touch::moveTo(Point newLocationInView)
{
    // The old current point becomes the previous one before it is replaced, so a move from (10,20)
    // to (15,20) reports previous (10,20).
    previousLocationInView = locationInView;
    locationInView = newLocationInView;
}

} // namespace quorvane
