/*
 * Fills the node with a linear gradient from a start colour to an end colour along a direction
 * vector. cornerColors projects the four corners onto the vector and mixes the two colours by each
 * corner's share of the span. On a triangles-only renderer, draw passes these corner colours to
 * drawColorRect; otherwise it draws a texture built from them. The texture is kept until the
 * content size changes or a setter clears it, and each setter also marks a redraw.
 */
#include "platform/engine/LayerGradient.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/Director.h"
#include "platform/engine/RedrawFlag.h"

#include "platform/engine/Renderer.h"

namespace quorvane {

namespace {
// Interpolates each channel linearly: t = 0 gives from and t = 1 gives to.
Color mix(const Color& from, const Color& to, double t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}
} // namespace

std::shared_ptr<LayerGradient> LayerGradient::create(const Color& start, const Color& end)
{
    // The default vector points down the y axis, so the start colour lands on the top edge and the
    // end colour on the bottom.
    return create(start, end, Point{0.0, -1.0});
}

std::shared_ptr<LayerGradient> LayerGradient::create(const Color& start, const Color& end, const Point& vector)
{
    auto layer = std::make_shared<LayerGradient>();
    // A white, fully opaque node leaves the gradient colours untinted when draw multiplies them
    // in.
    layer->setColor(Color::white());
    layer->setOpacity(1.0);
    layer->startColor = start;
    layer->endColor = end;
    layer->vector = vector;
    return layer;
}

void LayerGradient::setStartColor(const Color& color)
{
    if (color == startColor) {
        return;
    }
    startColor = color;
    // Dropping the texture makes the next draw rebuild it with the new colour.
    texture.reset();
    RedrawFlag::mark();
}

void LayerGradient::setEndColor(const Color& color)
{
    if (color == endColor) {
        return;
    }
    endColor = color;
    texture.reset();
    RedrawFlag::mark();
}

void LayerGradient::setVector(const Point& value)
{
    if (value == vector) {
        return;
    }
    vector = value;
    texture.reset();
    RedrawFlag::mark();
}

void LayerGradient::cornerColors(Color (&colors)[4]) const
{
    const Size size = getContentSize();
    const Point direction = vector.normalized();
    // Each corner's share of the way along the vector, 0 at the start side, 1 at the end side.
    const Point corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    // The corners are bottom-left, bottom-right, top-left and top-right, with y pointing up.
    // Example: with the vector (0, -1) the bottom corners project to 0 and the top ones to
    // -height, so the top corners get t = 0 and the bottom ones t = 1.
    double projections[4];
    for (int i = 0; i < 4; ++i) {
        projections[i] = corners[i].x * direction.x + corners[i].y * direction.y;
    }
    const double lowest = *std::min_element(std::begin(projections), std::end(projections));
    const double highest = *std::max_element(std::begin(projections), std::end(projections));
    const double span = highest - lowest;
    for (int i = 0; i < 4; ++i) {
        // When all corners project to the same value, as with a zero size, the span is 0 and every
        // corner takes the start colour.
        const double t = span > 0.0 ? (projections[i] - lowest) / span : 0.0;
        colors[i] = mix(startColor, endColor, t);
    }
}

const std::shared_ptr<Texture2D>& LayerGradient::gradientTexture()
{
    const Size size = getContentSize();
    // Only the content size is compared; any other change reaches this point because a setter
    // reset the texture.
    if (texture && size == textureSize) {
        return texture;
    }
    texture.reset();
    const double scale = Director::getSharedInstance().getContentScaleFactor();
    const int width = static_cast<int>(std::lround(size.width * scale));
    const int height = static_cast<int>(std::lround(size.height * scale));
    // An empty or oversized area yields a null texture, and draw then draws nothing.
    if (width <= 0 || height <= 0 || width > Image::kMaxDimension || height > Image::kMaxDimension) {
        return texture;
    }
    Color corners[4];
    cornerColors(corners);
    // The colour is bilinear between the corners, as shaded triangles would
    // make it; image rows run from the top (the layer's top edge).
    Image image(width, height);
    std::uint8_t* pixels = image.data();
    for (int y = 0; y < height; ++y) {
        // Rows are sampled at pixel centres: with a height of 4, row 0 gets v = 0.875 and row 3
        // gets v = 0.125, so the top row leans toward the top corners.
        const double v = (height - 0.5 - y) / height;
        const Color left = mix(corners[0], corners[2], v);
        const Color right = mix(corners[1], corners[3], v);
        std::uint8_t* row = pixels + static_cast<std::size_t>(y) * image.getPitch();
        for (int x = 0; x < width; ++x) {
            // Columns are sampled the same way across: column 0 of a width of 4 sits 0.125 of the
            // way from left to right.
            const Color c = mix(left, right, (x + 0.5) / width);
            row[x * 4] = Color::toByte(c.r);
            row[x * 4 + 1] = Color::toByte(c.g);
            row[x * 4 + 2] = Color::toByte(c.b);
            row[x * 4 + 3] = Color::toByte(c.a);
        }
    }
    texture = Texture2D::create(std::move(image), scale);
    textureSize = size;
    return texture;
}

void LayerGradient::draw(Renderer& renderer, const AffineTransform& nodeToTarget, double displayedOpacity,
                         const Color& displayedColor)
{
    const Size size = getContentSize();
    // Shaded corner colours are used only when Renderer::isTrianglesOnly is true; otherwise the
    // bilinear texture is drawn.
    if (!Renderer::isTrianglesOnly()) {
        if (const auto& picture = gradientTexture()) {
            const Rect source{0, 0, static_cast<double>(picture->getPixelsWide()),
                              static_cast<double>(picture->getPixelsHigh())};
            renderer.drawTexture(*picture, source, Rect{Point{}, size}, nodeToTarget,
                                 displayedColor.withAlpha(displayedOpacity));
        }
        return;
    }
    Color colors[4];
    cornerColors(colors);
    for (Color& c : colors) {
        // The node colour multiplies each corner with its own alpha ignored, and the displayed
        // opacity then scales the corner's alpha.
        c = c * displayedColor.withAlpha(1.0);
        c = c.withAlpha(c.a * displayedOpacity);
    }
    renderer.drawColorRect(Rect{Point{}, size}, nodeToTarget, colors);
}

} // namespace quorvane
