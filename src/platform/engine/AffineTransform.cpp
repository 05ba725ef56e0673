/*
 * Builds, combines, inverts and applies transforms in the header's matrix form.
 */
#include "platform/engine/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

AffineTransform AffineTransform::rotation(double radians)
{
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    // At pi/2, cs = 0 and sn = 1, so (1, 0) maps to (0, 1), a quarter turn counter-clockwise.
    return {cs, sn, -sn, cs, 0, 0};
}

Rect AffineTransform::apply(const Rect& r) const
{
    // All four corners are mapped, since rotation or skew can make any of them the extreme.
    const Point corners[4] = {apply(Point{r.getMinX(), r.getMinY()}), apply(Point{r.getMaxX(), r.getMinY()}),
                              apply(Point{r.getMinX(), r.getMaxY()}), apply(Point{r.getMaxX(), r.getMaxY()})};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::then(const AffineTransform& o) const
{
    // For example, translation(1, 0).then(scaling(2, 2)) maps (0, 0) to (2, 0): it is translated
    // first, then scaled.
    return {o.a * a + o.c * b, o.b * a + o.d * b,          o.a * c + o.c * d,
            o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

AffineTransform AffineTransform::inverted() const
{
    const double det = a * d - b * c;
    // A singular transform has no inverse, so identity is returned instead of dividing by zero.
    if (det == 0.0) {
        return identity();
    }
    const double ia = d / det;
    const double ib = -b / det;
    const double ic = -c / det;
    const double id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

} // namespace quorvane
