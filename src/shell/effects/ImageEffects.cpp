#include "shell/effects/ImageEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/RenderBackend.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneNode.h"

namespace quorvane {

namespace {
// Rec. 709 luminance weights, as saturation matrices use them.
constexpr double LumaRed = 0.2126;
constexpr double LumaGreen = 0.7152;
constexpr double LumaBlue = 0.0722;
constexpr int BoxPasses = 3;

// The odd box width whose three passes approximate a Gaussian of `radius`.
int boxSizeFor(double radius)
{
    int size = static_cast<int>(std::floor(radius * 3.0 * std::sqrt(2.0 * std::numbers::pi) / 4.0 + 0.5));
    if (size % 2 != 1) {
        ++size;
    }
    return size;
}

// One box pass along rows (step 1) or columns (step width), edges extended.
void boxPass(std::vector<float>& pixels, std::vector<float>& scratch, int width, int height, int box, bool alongRows)
{
    const int half = box / 2;
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const std::size_t step = alongRows ? 4 : static_cast<std::size_t>(width) * 4;
    scratch.resize(pixels.size());
    for (int line = 0; line < lines; ++line) {
        const std::size_t start =
            alongRows ? static_cast<std::size_t>(line) * width * 4 : static_cast<std::size_t>(line) * 4;
        auto at = [&](int i) { return start + static_cast<std::size_t>(std::clamp(i, 0, length - 1)) * step; };
        for (int channel = 0; channel < 4; ++channel) {
            double sum = 0.0;
            for (int i = -half; i <= half; ++i) {
                sum += pixels[at(i) + channel];
            }
            for (int i = 0; i < length; ++i) {
                scratch[start + static_cast<std::size_t>(i) * step + channel] = static_cast<float>(sum / box);
                sum += pixels[at(i + half + 1) + channel] - pixels[at(i - half) + channel];
            }
        }
    }
    pixels.swap(scratch);
}

void saturate(float& r, float& g, float& b, double s)
{
    const double red = r;
    const double green = g;
    const double blue = b;
    r = static_cast<float>((LumaRed + (1.0 - LumaRed) * s) * red + LumaGreen * (1.0 - s) * green
                           + LumaBlue * (1.0 - s) * blue);
    g = static_cast<float>(LumaRed * (1.0 - s) * red + (LumaGreen + (1.0 - LumaGreen) * s) * green
                           + LumaBlue * (1.0 - s) * blue);
    b = static_cast<float>(LumaRed * (1.0 - s) * red + LumaGreen * (1.0 - s) * green
                           + (LumaBlue + (1.0 - LumaBlue) * s) * blue);
}
} // namespace

Image ImageEffects::applyQuorvaneBlurEffect(const Image& image)
{
    const Color tint{QuorvaneTintWhite, QuorvaneTintWhite, QuorvaneTintWhite, QuorvaneTintAlpha};
    return applyBlur(image, QuorvaneBlurRadius, tint, QuorvaneSaturationFactor);
}

Image ImageEffects::applyBlur(const Image& image, double radius, const Color& tint, double saturationFactor)
{
    if (image.isEmpty()) {
        return image;
    }
    const int width = image.getWidth();
    const int height = image.getHeight();
    std::vector<float> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = image.data()[i] / 255.0f;
    }
    if (radius > 0.0) {
        const int box = boxSizeFor(radius);
        std::vector<float> scratch;
        for (int pass = 0; pass < BoxPasses; ++pass) {
            boxPass(pixels, scratch, width, height, box, true);
            boxPass(pixels, scratch, width, height, box, false);
        }
    }
    const double tintAlpha = std::clamp(tint.a, 0.0, 1.0);
    Image result(width, height);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        float r = pixels[i];
        float g = pixels[i + 1];
        float b = pixels[i + 2];
        const double a = pixels[i + 3];
        if (saturationFactor != 1.0) {
            saturate(r, g, b, saturationFactor);
        }
        // The tint over the picture (source over, straight alpha).
        const double outAlpha = tintAlpha + a * (1.0 - tintAlpha);
        auto over = [&](double tintComponent, double component) {
            return outAlpha > 0.0 ? (tintComponent * tintAlpha + component * a * (1.0 - tintAlpha)) / outAlpha : 0.0;
        };
        result.data()[i] = Color::toByte(over(tint.r, r));
        result.data()[i + 1] = Color::toByte(over(tint.g, g));
        result.data()[i + 2] = Color::toByte(over(tint.b, b));
        result.data()[i + 3] = Color::toByte(outAlpha);
    }
    return result;
}

std::optional<Image> ImageEffects::convertViewToImage(const Rect& viewRect)
{
    Director& director = Director::getSharedInstance();
    RenderBackend* backend = director.getBackend();
    if (backend == nullptr) {
        return std::nullopt;
    }
    const Size view = director.getWinSize();
    const int width = static_cast<int>(std::lround(view.width));
    const int height = static_cast<int>(std::lround(view.height));
    // One pixel per point, whatever the screen's own scale.
    if (!backend->beginOffscreen(width, height, director.getClearColor())) {
        return std::nullopt;
    }
    if (auto scene = director.getRunningScene()) {
        Renderer renderer(*backend);
        scene->visit(renderer, Renderer::projection(view, view), 1.0, Color::white());
    }
    auto image = backend->endOffscreen();
    if (!image) {
        return std::nullopt;
    }
    return image->subImage(
        static_cast<int>(std::lround(viewRect.getMinX())), static_cast<int>(std::lround(viewRect.getMinY())),
        static_cast<int>(std::lround(viewRect.size.width)), static_cast<int>(std::lround(viewRect.size.height)));
}

std::optional<Image> ImageEffects::convertViewToImage()
{
    const Size view = Director::getSharedInstance().getWinSize();
    return convertViewToImage(Rect{Point{}, view});
}

} // namespace quorvane
