#include "platform/engine/LayerGradient.h"

#include <algorithm>

#include "platform/engine/Renderer.h"

namespace quorvane {

namespace {
Color mix(const Color& from, const Color& to, double t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}
} // namespace

std::shared_ptr<LayerGradient> LayerGradient::create(const Color& start, const Color& end)
{
    return create(start, end, Point{0.0, -1.0});
}

std::shared_ptr<LayerGradient> LayerGradient::create(const Color& start, const Color& end, const Point& vector)
{
    auto layer = std::make_shared<LayerGradient>();
    layer->setColor(Color::white());
    layer->setOpacity(1.0);
    layer->startColor = start;
    layer->endColor = end;
    layer->vector = vector;
    return layer;
}

void LayerGradient::draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
                         const Color& displayedColor)
{
    const Size size = getContentSize();
    const Point direction = vector.normalized();
    // Each corner's share of the way along the vector, 0 at the start side, 1 at the end side.
    const Point corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    double projections[4];
    for (int i = 0; i < 4; ++i) {
        projections[i] = corners[i].x * direction.x + corners[i].y * direction.y;
    }
    const double lowest = *std::min_element(std::begin(projections), std::end(projections));
    const double highest = *std::max_element(std::begin(projections), std::end(projections));
    const double span = highest - lowest;
    Color colors[4];
    for (int i = 0; i < 4; ++i) {
        const double t = span > 0.0 ? (projections[i] - lowest) / span : 0.0;
        const Color c = mix(startColor, endColor, t) * displayedColor.withAlpha(1.0);
        colors[i] = c.withAlpha(c.a * displayedOpacity);
    }
    renderer.drawColorRect(Rect{Point{}, size}, nodeToTarget, colors);
}

} // namespace quorvane
