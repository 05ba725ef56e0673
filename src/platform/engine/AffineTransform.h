#pragma once
// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty. Nodes
// build theirs from position, rotation, skew, scale and anchor; concat()
// composes them from node to world and on to the render target.
#include "platform/engine/Point.h"
#include "platform/engine/Rect.h"

namespace quorvane {

struct AffineTransform {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise by `radians` (engine space, y up).
    static AffineTransform rotation(double radians);

    Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The axis-aligned bounds of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // The transform that applies this one first and `outer` after it.
    AffineTransform then(const AffineTransform& outer) const;
    AffineTransform inverted() const;
    bool isInvertible() const { return a * d - b * c != 0.0; }
};

} // namespace quorvane
