/*
 * A rectangle kept as its minimum corner plus a size. Every edge, midpoint and test below is
 * derived from those two by adding the size to the origin, so a containment, overlap or union
 * check always reads the current origin and size.
 */
#pragma once
// An axis-aligned rectangle: origin (its minimum corner) and size.
#include <algorithm>

#include "platform/engine/Point.h"
#include "platform/engine/Size.h"

namespace quorvane {

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}

    constexpr double getMinX() const { return origin.x; }
    constexpr double getMinY() const { return origin.y; }
    constexpr double getMaxX() const { return origin.x + size.width; }
    constexpr double getMaxY() const { return origin.y + size.height; }
    constexpr double getMidX() const { return origin.x + size.width / 2.0; }
    constexpr double getMidY() const { return origin.y + size.height / 2.0; }
    constexpr Point getCenter() const { return {getMidX(), getMidY()}; }

    // Edges count as inside, so a touch on the border of a button hits it.
    constexpr bool containsPoint(const Point& p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& other) const
    {
        // Only a strict gap between the rectangles rejects them, so rectangles that merely share
        // an edge intersect: {0,0,10,10} and {10,0,5,5} touch at x = 10 and count as intersecting.
        return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() || getMaxY() < other.getMinY()
                 || other.getMaxY() < getMinY());
    }
    // The smallest rectangle holding both.
    Rect unionWith(const Rect& other) const
    {
        const double minX = std::min(getMinX(), other.getMinX());
        const double minY = std::min(getMinY(), other.getMinY());
        const double maxX = std::max(getMaxX(), other.getMaxX());
        const double maxY = std::max(getMaxY(), other.getMaxY());
        // Worked example: {0,0,2,2} and {5,5,1,1} give minimum corner (0,0) and maximum corner
        // (6,6), so the union is {0,0,6,6}.
        return {minX, minY, maxX - minX, maxY - minY};
    }
    constexpr bool operator==(const Rect& other) const = default;
};

} // namespace quorvane
