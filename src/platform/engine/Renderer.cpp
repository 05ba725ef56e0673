#include "platform/engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/RenderBackend.h"
#include "platform/engine/Texture2D.h"

namespace quorvane {

namespace {
const std::vector<int> kRendererQuadIndices = {0, 1, 2, 2, 1, 3};
// Below this a quad's sides count as square to each other (no skew).
constexpr double kSkewEpsilon = 1e-6;
// Turns (degrees) closer than this to upright are drawn upright.
constexpr double kTurnEpsilon = 1e-6;

bool& trianglesOnlyFlag()
{
    static bool trianglesOnly = false;
    return trianglesOnly;
}

RenderVertex vertexAt(const AffineTransform& t, double x, double y, double u, double v, const Color& color)
{
    const Point p = t.apply(Point{x, y});
    return RenderVertex{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(u), static_cast<float>(v),
                        color};
}
} // namespace

Renderer::Renderer(RenderBackend& target) : backend(target)
{
    quadVertices.resize(4);
}

Renderer::Renderer(RenderBackend& target, const Size& targetPixels) : Renderer(target)
{
    targetBounds = Rect{Point{}, targetPixels};
}

void Renderer::setTrianglesOnly(bool enabled)
{
    trianglesOnlyFlag() = enabled;
}

bool Renderer::isTrianglesOnly()
{
    return trianglesOnlyFlag();
}

bool Renderer::isOnTarget(const Rect& bounds) const
{
    if (!targetBounds) {
        return true;
    }
    const Rect& view = clips.empty() ? *targetBounds : clips.back();
    return bounds.getMaxX() > view.getMinX() && bounds.getMinX() < view.getMaxX() && bounds.getMaxY() > view.getMinY()
        && bounds.getMinY() < view.getMaxY();
}

AffineTransform Renderer::projection(const Size& points, const Size& pixels)
{
    const double sx = points.width > 0.0 ? pixels.width / points.width : 1.0;
    const double sy = points.height > 0.0 ? pixels.height / points.height : 1.0;
    return AffineTransform{sx, 0.0, 0.0, -sy, 0.0, pixels.height};
}

void Renderer::drawTexture(const Texture2D& texture, const Rect& source, const Rect& rect,
                           const AffineTransform& nodeToTarget, const Color& color, BlendMode blend, bool flipX,
                           bool flipY)
{
    const double w = texture.getPixelsWide();
    const double h = texture.getPixelsHigh();
    if (w <= 0.0 || h <= 0.0 || color.a <= 0.0) {
        return;
    }
    if (!isOnTarget(nodeToTarget.apply(rect))) {
        return;
    }
    const AffineTransform& t = nodeToTarget;
    // The rectangle's edges on the target: along its width and (downwards in
    // the texture) along its height.
    const Point across{t.a * rect.size.width, t.b * rect.size.width};
    const Point down{-t.c * rect.size.height, -t.d * rect.size.height};
    const double acrossLength = std::hypot(across.x, across.y);
    const double downLength = std::hypot(down.x, down.y);
    const bool square =
        std::abs(across.x * down.x + across.y * down.y) <= kSkewEpsilon * std::max(1.0, acrossLength * downLength);
    if (!isTrianglesOnly() && square && acrossLength > 0.0 && downLength > 0.0) {
        // Mirroring happens within the rectangle, before it turns: the turn
        // follows the texture's left-to-right edge, and a mirror image
        // remains when the top-to-bottom edge then runs the other way.
        const Point along = flipX ? Point{-across.x, -across.y} : across;
        const Point downwards = flipY ? Point{-down.x, -down.y} : down;
        double degrees = std::atan2(along.y, along.x) * 180.0 / std::numbers::pi;
        const bool mirrored = along.x * downwards.y - along.y * downwards.x < 0.0;
        bool mirrorX = false;
        bool mirrorY = mirrored;
        if (std::abs(std::abs(degrees) - 180.0) < kTurnEpsilon) {
            // A half turn of a picture mirrored top to bottom is one mirrored left to right: blitted upright.
            degrees = 0.0;
            mirrorX = true;
            mirrorY = !mirrored;
        } else if (std::abs(degrees) < kTurnEpsilon) {
            degrees = 0.0;
        }
        const Point centre = t.apply(Point{rect.getMidX(), rect.getMidY()});
        const Rect target{centre.x - acrossLength / 2.0, centre.y - downLength / 2.0, acrossLength, downLength};
        ++drawCalls;
        backend.drawTextureRect(texture, source, target, degrees, mirrorX, mirrorY, color, blend);
        return;
    }
    double u0 = source.getMinX() / w;
    double u1 = source.getMaxX() / w;
    // Texture rows run from the top; the rectangle's bottom edge takes the source's lower rows.
    double vTop = source.getMinY() / h;
    double vBottom = source.getMaxY() / h;
    if (flipX) {
        std::swap(u0, u1);
    }
    if (flipY) {
        std::swap(vTop, vBottom);
    }
    quadVertices[0] = vertexAt(nodeToTarget, rect.getMinX(), rect.getMinY(), u0, vBottom, color);
    quadVertices[1] = vertexAt(nodeToTarget, rect.getMaxX(), rect.getMinY(), u1, vBottom, color);
    quadVertices[2] = vertexAt(nodeToTarget, rect.getMinX(), rect.getMaxY(), u0, vTop, color);
    quadVertices[3] = vertexAt(nodeToTarget, rect.getMaxX(), rect.getMaxY(), u1, vTop, color);
    drawTriangles(&texture, quadVertices, kRendererQuadIndices, blend);
}

void Renderer::drawColorRect(const Rect& rect, const AffineTransform& nodeToTarget, const Color (&corners)[4])
{
    // Fainter than one step of a byte everywhere (the boards' touch-catching
    // overlay): drawn, it would only round some pixels a step darker.
    if (std::all_of(std::begin(corners), std::end(corners), [](const Color& c) { return c.a < 1.0 / 255.0; })) {
        return;
    }
    if (!isOnTarget(nodeToTarget.apply(rect))) {
        return;
    }
    const bool uniform =
        std::all_of(std::begin(corners), std::end(corners), [&](const Color& c) { return c == corners[0]; });
    if (!isTrianglesOnly() && uniform && nodeToTarget.b == 0.0 && nodeToTarget.c == 0.0) {
        ++drawCalls;
        backend.fillRect(nodeToTarget.apply(rect), corners[0]);
        return;
    }
    // Corner texture coordinates: back ends may draw plain colour from a white texture.
    quadVertices[0] = vertexAt(nodeToTarget, rect.getMinX(), rect.getMinY(), 0, 1, corners[0]);
    quadVertices[1] = vertexAt(nodeToTarget, rect.getMaxX(), rect.getMinY(), 1, 1, corners[1]);
    quadVertices[2] = vertexAt(nodeToTarget, rect.getMinX(), rect.getMaxY(), 0, 0, corners[2]);
    quadVertices[3] = vertexAt(nodeToTarget, rect.getMaxX(), rect.getMaxY(), 1, 0, corners[3]);
    drawTriangles(nullptr, quadVertices, kRendererQuadIndices, BlendMode::Normal);
}

void Renderer::drawTriangles(const Texture2D* texture, const std::vector<RenderVertex>& vertices,
                             const std::vector<int>& indices, BlendMode blend)
{
    if (vertices.empty() || indices.empty()) {
        return;
    }
    ++drawCalls;
    backend.drawTriangles(texture, vertices, indices, blend);
}

void Renderer::pushClip(const Rect& rect, const AffineTransform& nodeToTarget)
{
    Rect target = nodeToTarget.apply(rect);
    if (!clips.empty()) {
        const Rect& outer = clips.back();
        const double minX = std::max(outer.getMinX(), target.getMinX());
        const double minY = std::max(outer.getMinY(), target.getMinY());
        const double maxX = std::min(outer.getMaxX(), target.getMaxX());
        const double maxY = std::min(outer.getMaxY(), target.getMaxY());
        target = Rect{minX, minY, std::max(0.0, maxX - minX), std::max(0.0, maxY - minY)};
    }
    clips.push_back(target);
    backend.setClipRect(target);
}

void Renderer::popClip()
{
    if (clips.empty()) {
        return;
    }
    clips.pop_back();
    backend.setClipRect(clips.empty() ? std::nullopt : std::optional<Rect>(clips.back()));
}

} // namespace quorvane
