#include "platform/engine/Renderer.h"

#include <algorithm>

#include "platform/engine/RenderBackend.h"
#include "platform/engine/Texture2D.h"

namespace quorvane {

namespace {
const std::vector<int> kQuadIndices = {0, 1, 2, 2, 1, 3};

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
    drawTriangles(&texture, quadVertices, kQuadIndices, blend);
}

void Renderer::drawColorRect(const Rect& rect, const AffineTransform& nodeToTarget, const Color (&corners)[4])
{
    if (std::all_of(std::begin(corners), std::end(corners), [](const Color& c) { return c.a <= 0.0; })) {
        return;
    }
    // Corner texture coordinates: back ends may draw plain colour from a white texture.
    quadVertices[0] = vertexAt(nodeToTarget, rect.getMinX(), rect.getMinY(), 0, 1, corners[0]);
    quadVertices[1] = vertexAt(nodeToTarget, rect.getMaxX(), rect.getMinY(), 1, 1, corners[1]);
    quadVertices[2] = vertexAt(nodeToTarget, rect.getMinX(), rect.getMaxY(), 0, 0, corners[2]);
    quadVertices[3] = vertexAt(nodeToTarget, rect.getMaxX(), rect.getMaxY(), 1, 0, corners[3]);
    drawTriangles(nullptr, quadVertices, kQuadIndices, BlendMode::Normal);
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
