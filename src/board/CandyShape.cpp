/*
 * Maps each candy picture name to the outline of its rim's inner edge and answers two questions.
 * contains tells whether a point in picture units lies inside that outline, kept kRimMargin
 * further in. fitScale finds the largest scale at which a box centred on the picture fits. It
 * tests the box's four corners with contains and bisects between 0 and the limit. The shape table
 * is a function-local static built on first use, and an unknown name gets a static fallback box.
 */
#include "board/CandyShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace quorvane {

namespace {
// 64, the middle of a 128-unit picture on both axes.
constexpr double kCandyMiddle = CandyShape::kPictureUnits / 2.0;
// Halvings of the scale in the search: far finer than a pixel.
constexpr int kCandyFitSteps = 40;

// bottom defaults to the picture's lower edge, so only a dome given a smaller value has its foot
// cut.
CandyShape candyShape(CandyShape::Outline outline, Point centre, double halfWidth, double halfHeight,
                      double cornerRadius = 0.0, double bottom = CandyShape::kPictureUnits)
{
    CandyShape made;
    made.outline = outline;
    made.centre = centre;
    made.halfWidth = halfWidth;
    made.halfHeight = halfHeight;
    made.cornerRadius = cornerRadius;
    made.bottom = bottom;
    return made;
}

// The rims' inner edges, read off the art: each outline there is stroked
// 6 units wide, so its inner edge lies 3 units inside the outline drawn.
const std::array<std::pair<const char*, CandyShape>, 7>& candyShapes()
{
    using Outline = CandyShape::Outline;
    static const std::array<std::pair<const char*, CandyShape>, 7> table{{
        {"blue_oval", candyShape(Outline::Ellipse, {kCandyMiddle, kCandyMiddle}, 55.0, 33.0)},
        {"blue_round", candyShape(Outline::Ellipse, {kCandyMiddle, kCandyMiddle}, 49.0, 49.0)},
        {"green_round", candyShape(Outline::Dome, {kCandyMiddle, 100.0}, 49.0, 81.0, 0.0, 105.0)},
        {"pink_rectangle", candyShape(Outline::RoundedBox, {kCandyMiddle, kCandyMiddle}, 53.0, 31.0, 19.0)},
        {"purple_oval", candyShape(Outline::Ellipse, {kCandyMiddle, kCandyMiddle}, 37.0, 51.0)},
        {"red_round", candyShape(Outline::Ellipse, {kCandyMiddle, kCandyMiddle}, 35.0, 35.0)},
        {"yellow_rectangle", candyShape(Outline::RoundedBox, {kCandyMiddle, 60.0}, 43.0, 43.0, 17.0)},
    }};
    return table;
}

bool insideCandyEllipse(const Point& point, const Point& centre, double halfWidth, double halfHeight)
{
    // The half sizes here already have the margin taken off. If that leaves nothing, no point is
    // inside.
    if (halfWidth <= 0.0 || halfHeight <= 0.0) {
        return false;
    }
    const double x = (point.x - centre.x) / halfWidth;
    const double y = (point.y - centre.y) / halfHeight;
    // Normalised ellipse test. For blue_round (49 - 2 = 47), the point (111, 64) gives x = 1, y =
    // 0 and counts as inside.
    return x * x + y * y <= 1.0;
}
} // namespace

const CandyShape& CandyShape::of(const std::string& pictureName)
{
    // An exact, case-sensitive comparison against the seven names.
    for (const auto& [name, known] : candyShapes()) {
        if (pictureName == name) {
            return known;
        }
    }
    // Inside the smallest of them, the red sweet's ball.
    static const CandyShape fallback = candyShape(Outline::RoundedBox, {kCandyMiddle, kCandyMiddle}, 24.0, 24.0);
    return fallback;
}

bool CandyShape::contains(const Point& point) const
{
    const double width = halfWidth - kRimMargin;
    const double height = halfHeight - kRimMargin;
    switch (outline) {
    case Outline::Ellipse:
        return insideCandyEllipse(point, centre, width, height);
    case Outline::Dome:
        // Because y points down, the foot cut keeps only points at or above bottom minus the
        // margin. For green_round that is y ≤ 103, inside the ellipse centred at y 100.
        return point.y <= bottom - kRimMargin && insideCandyEllipse(point, centre, width, height);
    case Outline::RoundedBox:
        break;
    }
    // The corner radius shrinks with the margin and is clamped at 0, so a radius of 0 (as in the
    // fallback) makes a plain box.
    const double radius = std::max(0.0, cornerRadius - kRimMargin);
    const double dx = std::abs(point.x - centre.x);
    const double dy = std::abs(point.y - centre.y);
    if (dx > width || dy > height) {
        return false;
    }
    // Inside the straight sides, or within the corner's quarter circle.
    const double cornerX = dx - (width - radius);
    // cornerX and cornerY say how far the point lies into the corner square. For pink_rectangle
    // (width 51, height 29, radius 17), the point dx 45, dy 25 gives 11 and 13. Since 121 + 169 =
    // 290 is more than 289, the point is outside.
    const double cornerY = dy - (height - radius);
    return cornerX <= 0.0 || cornerY <= 0.0 || cornerX * cornerX + cornerY * cornerY <= radius * radius;
}

double CandyShape::fitScale(const Size& size, double limit) const
{
    // Every outline is convex: a box whose four corners lie inside lies inside.
    const auto fits = [&](double scale) {
        const double x = scale * size.width / 2.0;
        const double y = scale * size.height / 2.0;
        for (const Point corner :
             {Point{kCandyMiddle - x, kCandyMiddle - y}, Point{kCandyMiddle + x, kCandyMiddle - y},
              Point{kCandyMiddle - x, kCandyMiddle + y}, Point{kCandyMiddle + x, kCandyMiddle + y}}) {
            if (!contains(corner)) {
                return false;
            }
        }
        return true;
    };
    // A limit of zero or less gives 0. A box that already fits at the limit gets the limit itself,
    // with no search.
    if (limit <= 0.0 || fits(limit)) {
        return std::max(0.0, limit);
    }
    double low = 0.0;
    double high = limit;
    // low only ever moves to scales that fit and high to scales that do not. After 40 halvings the
    // gap is the limit divided by 2^40.
    for (int step = 0; step < kCandyFitSteps; ++step) {
        const double middle = (low + high) / 2.0;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

} // namespace quorvane
