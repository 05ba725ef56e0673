/*
 * Default drawing for back ends that do not override it. Textured and plain rectangles become four
 * corner vertices and are handed to drawTriangles as two triangles. The clipboard is kept in
 * memory: text set here is what getClipboardText answers.
 */
#include "platform/engine/RenderBackend.h"

#include <cmath>
#include <numbers>

#include <spdlog/spdlog.h>

#include "platform/engine/Texture2D.h"

namespace quorvane {

namespace {
// The corners come in the order top left, top right, bottom left, bottom right, so triangles
// (0,1,2) and (2,1,3) share the diagonal 1–2 and cover the quad.
const std::vector<int> kQuadIndices = {0, 1, 2, 2, 1, 3};

// Corners top left, top right, bottom left, bottom right of `target` turned about its centre.
void turnedCorners(const Rect& target, double degrees, Point (&corners)[4])
{
    // With y running down in target pixels, this standard rotation turns clockwise on screen. At
    // 90 degrees the top right offset (hw, -hh) lands at (hh, hw), which is below and right of the
    // centre.
    const double turn = degrees * std::numbers::pi / 180.0;
    const double cs = std::cos(turn);
    const double sn = std::sin(turn);
    const Point centre{target.getMidX(), target.getMidY()};
    const double hw = target.size.width / 2.0;
    const double hh = target.size.height / 2.0;
    const Point offsets[4] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
    for (int i = 0; i < 4; ++i) {
        corners[i] =
            Point{centre.x + offsets[i].x * cs - offsets[i].y * sn, centre.y + offsets[i].x * sn + offsets[i].y * cs};
    }
}
} // namespace

void RenderBackend::drawTextureRect(const Texture2D& texture, const Rect& source, const Rect& target, double degrees,
                                    bool flipX, bool flipY, const Color& color, BlendMode blend)
{
    const double w = texture.getPixelsWide();
    const double h = texture.getPixelsHigh();
    // A texture with no pixels would make the divisions below divide by zero, so nothing is drawn.
    if (w <= 0.0 || h <= 0.0) {
        return;
    }
    // The source rectangle is given in texture pixels and becomes 0..1 coordinates here. For
    // example, x 32..64 on a 128-wide texture gives u 0.25..0.5.
    double u0 = source.getMinX() / w;
    double u1 = source.getMaxX() / w;
    double v0 = source.getMinY() / h;
    double v1 = source.getMaxY() / h;
    // Mirroring swaps texture coordinates rather than positions, so the picture is mirrored within
    // the target before the corners are turned.
    if (flipX) {
        std::swap(u0, u1);
    }
    if (flipY) {
        std::swap(v0, v1);
    }
    Point corners[4];
    turnedCorners(target, degrees, corners);
    const double uv[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    std::vector<RenderVertex> vertices(4);
    for (int i = 0; i < 4; ++i) {
        vertices[i] = RenderVertex{static_cast<float>(corners[i].x), static_cast<float>(corners[i].y),
                                   static_cast<float>(uv[i][0]), static_cast<float>(uv[i][1]), color};
    }
    drawTriangles(&texture, vertices, kQuadIndices, blend);
}

void RenderBackend::fillRect(const Rect& target, const Color& color)
{
    Point corners[4];
    turnedCorners(target, 0.0, corners);
    // Plain-colour vertices still span 0..1 in texture coordinates, as drawTriangles asks of them.
    const double uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    std::vector<RenderVertex> vertices(4);
    for (int i = 0; i < 4; ++i) {
        vertices[i] = RenderVertex{static_cast<float>(corners[i].x), static_cast<float>(corners[i].y),
                                   static_cast<float>(uv[i][0]), static_cast<float>(uv[i][1]), color};
    }
    // The blend mode is always Normal here, so the colour's alpha alone decides how the fill
    // covers the target.
    drawTriangles(nullptr, vertices, kQuadIndices, BlendMode::Normal);
}

bool RenderBackend::setClipboardText(const std::string& text)
{
    // The text is held in a member and only its size is logged. The call always reports success,
    // and getClipboardText answers nullopt until the first call here.
    clipboardStandIn = text;
    spdlog::info("The clipboard (no window: a stand-in) now holds {} bytes", text.size());
    return true;
}

std::optional<std::string> RenderBackend::getClipboardText() const
{
    return clipboardStandIn;
}

} // namespace quorvane
