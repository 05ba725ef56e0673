/*
 * Builds smooth-edged rounded-rectangle textures in device pixels and keeps each one in the shared
 * texture cache, under a key made from every input that changes the pixels. roundedRect clamps the
 * size and radius, turns points into pixels with the director's content scale and looks the key
 * up. Only on a miss does it draw an Image, giving each pixel a coverage from its signed distance
 * to the outline. The sprite and frame helpers wrap that same texture, so repeated shapes share
 * one texture.
 */
#include "platform/app/WidgetShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine/Director.h"
#include "platform/engine/TextureCache.h"

namespace quorvane {

namespace {
// Everything the picture depends on, the fractions written exactly (hex
// floats), so two keys match only for the same pixels.
std::string roundedRectKey(int pixelsWide, int pixelsHigh, double radius, const Color& fill, double scale)
{
    char key[256];
    // %a prints each double exactly, so values that differ only in a late digit still get
    // different keys.
    std::snprintf(key, sizeof key, "%s%dx%d-r%a-rgba%a,%a,%a,%a-s%a", WidgetShapes::kTextureKeyPrefix, pixelsWide,
                  pixelsHigh, radius, fill.r, fill.g, fill.b, fill.a, scale);
    return key;
}
} // namespace

std::shared_ptr<Texture2D> WidgetShapes::roundedRect(const Size& size, double radius, const Color& fill)
{
    const double scale = Director::getSharedInstance().getContentScaleFactor();
    // The clamp is applied in points, before scaling: a size of 0 becomes 1 point, and 5000
    // becomes 4096, which is 8192 pixels at scale 2.
    const double width = std::clamp(size.width, 1.0, kMaxSide) * scale;
    const double height = std::clamp(size.height, 1.0, kMaxSide) * scale;
    // Rounding can give 0 (a 1-point side at scale 0.4 rounds 0.4 down), so each side is kept at
    // least 1 pixel.
    const int pixelsWide = std::max(1, static_cast<int>(std::lround(width)));
    const int pixelsHigh = std::max(1, static_cast<int>(std::lround(height)));
    // The radius is in pixels and capped at half the shorter side: 100x40 pixels with radius 30
    // gives r = 20, a pill; a negative radius gives square corners.
    const double r = std::clamp(radius * scale, 0.0, std::min(pixelsWide, pixelsHigh) / 2.0);
    const std::string key = roundedRectKey(pixelsWide, pixelsHigh, r, fill, scale);
    TextureCache& cache = TextureCache::getSharedInstance();
    // A cache hit returns the stored texture without drawing anything.
    if (auto made = cache.textureForKey(key)) {
        return made;
    }

    Image image(pixelsWide, pixelsHigh);
    const double halfWidth = pixelsWide / 2.0;
    const double halfHeight = pixelsHigh / 2.0;
    for (int y = 0; y < pixelsHigh; ++y) {
        for (int x = 0; x < pixelsWide; ++x) {
            // Signed distance from the pixel centre to the rounded outline
            // (negative inside), so edges get partial coverage.
            const double qx = std::abs(x + 0.5 - halfWidth) - (halfWidth - r);
            // Example: 10x10 pixels with r = 2, corner pixel (0,0): qx = qy = 4.5 - 3 = 1.5, so
            // distance = hypot(1.5, 1.5) - 2 ≈ 0.12 and coverage ≈ 0.38.
            const double qy = std::abs(y + 0.5 - halfHeight) - (halfHeight - r);
            const double distance =
                std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
            // A pixel centre on the outline gets half coverage; a distance of -0.5 or less gets
            // full coverage, and +0.5 or more gets none.
            const double coverage = std::clamp(0.5 - distance, 0.0, 1.0);
            // Pixels with no coverage are left unset.
            if (coverage > 0.0) {
                image.setPixel(x, y, fill.withAlpha(fill.a * coverage));
            }
        }
    }
    // The texture carries the scale so that its size in points matches the requested size; what
    // the cache returns is what callers receive.
    return cache.addTexture(Texture2D::create(std::move(image), scale), key);
}

std::shared_ptr<Sprite> WidgetShapes::roundedRectSprite(const Size& size, double radius, const Color& fill)
{
    auto sprite = Sprite::createWithTexture(roundedRect(size, radius, fill));
    sprite->setAnchorPoint(Point{0.0, 0.0});
    return sprite;
}

std::shared_ptr<SpriteFrame> WidgetShapes::roundedRectFrame(const Size& size, double radius, const Color& fill)
{
    return SpriteFrame::create(roundedRect(size, radius, fill));
}

} // namespace quorvane
