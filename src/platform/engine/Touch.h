#pragma once
// One finger (or the mouse) on the screen, from its beginning to its end.
// Locations in view space have their origin at the top left (as the
// platform reports them); getLocation() gives engine (world) space.
#include <cstdint>

#include "platform/engine/Point.h"

namespace quorvane {

class Node;

class Touch {
public:
    Touch(std::int64_t id, Point locationInView, double viewHeight);

    std::int64_t getId() const { return id; }
    Point getLocationInView() const { return locationInView; }
    Point getPreviousLocationInView() const { return previousLocationInView; }
    Point getStartLocationInView() const { return startLocationInView; }
    // Engine (world) coordinates, origin bottom left.
    Point getLocation() const;
    Point getPreviousLocation() const;
    Point getStartLocation() const;
    // The location in the node's own space.
    Point locationInNode(const Node& node) const;

    // The dispatcher moves the touch.
    void moveTo(Point newLocationInView);

private:
    Point toEngine(Point viewPoint) const { return {viewPoint.x, viewHeight - viewPoint.y}; }

    std::int64_t id;
    Point locationInView;
    Point previousLocationInView;
    Point startLocationInView;
    double viewHeight;
};

} // namespace quorvane
