/*
 * Draws a sprite partly revealed according to a percentage, either as an axis-aligned bar or as a
 * radial sweep. setSprite always calls RedrawFlag::mark and copies the sprite's content size to
 * the node. The other setters return early when given the value already stored; otherwise they
 * store it, clamped where it has a range, and mark a redraw. For bars, getFilledFraction gives the
 * revealed rectangle in sprite fractions and draw copies that part of the texture; radial mode
 * builds a triangle fan in drawRadial.
 */
#include "platform/engine/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/engine/RedrawFlag.h"
#include "platform/engine/Renderer.h"

namespace quorvane {

std::shared_ptr<ProgressBar> ProgressBar::create(std::shared_ptr<Sprite> sprite)
{
    auto bar = std::make_shared<ProgressBar>();
    bar->setSprite(std::move(sprite));
    return bar;
}

ProgressBar::ProgressBar()
{
    setAnchorPoint(Point{0.5, 0.5});
}

void ProgressBar::setSprite(std::shared_ptr<Sprite> value)
{
    sprite = std::move(value);
    RedrawFlag::mark();
    // A null sprite leaves the node with an empty content size.
    setContentSize(sprite ? sprite->getContentSize() : Size{});
}

void ProgressBar::setPercentage(double value)
{
    // NaN becomes 0 and other values are clamped to 0..100, so 150 is stored as 100.
    const double clamped = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 100.0);
    if (clamped == percentage) {
        return;
    }
    percentage = clamped;
    RedrawFlag::mark();
}

void ProgressBar::setMidpoint(const Point& value)
{
    if (value == midpoint) {
        return;
    }
    midpoint = Point{std::clamp(value.x, 0.0, 1.0), std::clamp(value.y, 0.0, 1.0)};
    RedrawFlag::mark();
}

void ProgressBar::setBarChangeRate(const Point& value)
{
    if (value == barChangeRate) {
        return;
    }
    barChangeRate = Point{std::clamp(value.x, 0.0, 1.0), std::clamp(value.y, 0.0, 1.0)};
    RedrawFlag::mark();
}

void ProgressBar::setType(Type value)
{
    if (value == type) {
        return;
    }
    type = value;
    RedrawFlag::mark();
}

void ProgressBar::setReverseDirection(bool value)
{
    if (value == reverseDirection) {
        return;
    }
    reverseDirection = value;
    RedrawFlag::mark();
}

Rect ProgressBar::getFilledFraction() const
{
    const double alpha = percentage / 100.0;
    // Half the filled extent on each axis: full where the axis does not change.
    const Point half{((1.0 - barChangeRate.x) + alpha * barChangeRate.x) / 2.0,
                     ((1.0 - barChangeRate.y) + alpha * barChangeRate.y) / 2.0};
    // Worked example: percentage 50, change rate (1, 0), midpoint (0, 0.5) give half = (0.25,
    // 0.5), so low = (-0.25, 0) and high = (0.25, 1); sliding right yields {0, 0, 0.5, 1}, the
    // left half filled at full height.
    Point low = midpoint - half;
    Point high = midpoint + half;
    // Keep the filled part inside the sprite, sliding it away from the edge it would cross.
    if (low.x < 0.0) {
        high.x -= low.x;
        low.x = 0.0;
    }
    if (high.x > 1.0) {
        low.x -= high.x - 1.0;
        high.x = 1.0;
    }
    if (low.y < 0.0) {
        high.y -= low.y;
        low.y = 0.0;
    }
    if (high.y > 1.0) {
        low.y -= high.y - 1.0;
        high.y = 1.0;
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void ProgressBar::draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
                       const Color& displayedColor)
{
    // Nothing is drawn without a textured sprite or at zero percent.
    if (!sprite || !sprite->getTexture() || percentage <= 0.0) {
        return;
    }
    const Color color = (displayedColor * sprite->getColor()).withAlpha(displayedOpacity * sprite->getOpacity());
    if (type == Type::Radial) {
        drawRadial(renderer, nodeToTarget, color);
        return;
    }
    const Size size = getContentSize();
    const Rect fraction = getFilledFraction();
    const Rect& textureRect = sprite->getTextureRect();
    // Texture rects are in points and the content scale turns them into texture pixels; a fraction
    // covering the bottom half (y 0 to 0.5) reads from the lower half of the frame.
    const double scale = sprite->getTexture()->getContentScale();
    // Texture rows run from the top, so the fraction's y is measured from the bottom of the frame.
    const Rect source{(textureRect.getMinX() + fraction.getMinX() * textureRect.size.width) * scale,
                      (textureRect.getMinY() + (1.0 - fraction.getMaxY()) * textureRect.size.height) * scale,
                      fraction.size.width * textureRect.size.width * scale,
                      fraction.size.height * textureRect.size.height * scale};
    const Rect target{fraction.getMinX() * size.width, fraction.getMinY() * size.height,
                      fraction.size.width * size.width, fraction.size.height * size.height};
    renderer.drawTexture(*sprite->getTexture(), source, target, nodeToTarget, color, sprite->getBlendMode());
}

void ProgressBar::drawRadial(Renderer& renderer, const AffineTransform& nodeToTarget, const Color& color)
{
    const Size size = getContentSize();
    const Rect& textureRect = sprite->getTextureRect();
    const auto& texture = *sprite->getTexture();
    const double tw = texture.getPixelsWide();
    const double th = texture.getPixelsHigh();
    const double scale = texture.getContentScale();
    // Maps a point in sprite fractions to a transformed vertex position and to a texture
    // coordinate normalised by the texture's pixel size, with v flipped as in the bar's source
    // rect.
    auto vertexFor = [&](const Point& fraction) {
        const Point p = nodeToTarget.apply(Point{fraction.x * size.width, fraction.y * size.height});
        const double u = (textureRect.getMinX() + fraction.x * textureRect.size.width) * scale / tw;
        const double v = (textureRect.getMinY() + (1.0 - fraction.y) * textureRect.size.height) * scale / th;
        return RenderVertex{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(u),
                            static_cast<float>(v), color};
    };
    // The sweep's outline: where rays from the midpoint at each angle leave the unit square.
    const double sweep = percentage / 100.0 * 2.0 * std::numbers::pi;
    // The sweep is sampled at 65 outline points (0 to kSegments inclusive), giving 64 fan
    // triangles; at 100 percent the last point repeats the first.
    constexpr int kSegments = 64;
    std::vector<RenderVertex> vertices{vertexFor(midpoint)};
    for (int i = 0; i <= kSegments; ++i) {
        double angle = sweep * i / kSegments;
        if (reverseDirection) {
            angle = -angle;
        }
        // Angle 0 points up (+y) and positive angles lean toward +x, so the sweep turns clockwise
        // from 12 o'clock; reverseDirection negates the angle to turn counter-clockwise.
        const Point direction{std::sin(angle), std::cos(angle)};
        // reach becomes the distance along the ray to the nearest edge it heads toward, skipping
        // near-zero components; from midpoint (0.5, 0.5) at angle 0 it is 0.5, ending at the top
        // centre.
        double reach = 1e9;
        if (direction.x > 1e-12) {
            reach = std::min(reach, (1.0 - midpoint.x) / direction.x);
        } else if (direction.x < -1e-12) {
            reach = std::min(reach, -midpoint.x / direction.x);
        }
        if (direction.y > 1e-12) {
            reach = std::min(reach, (1.0 - midpoint.y) / direction.y);
        } else if (direction.y < -1e-12) {
            reach = std::min(reach, -midpoint.y / direction.y);
        }
        vertices.push_back(vertexFor(midpoint + direction * reach));
    }
    std::vector<int> indices;
    // Each triangle joins the midpoint (vertex 0) to two consecutive outline points.
    for (int i = 1; i < static_cast<int>(vertices.size()) - 1; ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    renderer.drawTriangles(&texture, vertices, indices, sprite->getBlendMode());
}

} // namespace quorvane
