/*
 * Snapshots the running scene and frosts images. convertViewToImage draws the scene offscreen at
 * the window size and crops the result. applyBlur turns four-channel bytes into floats from 0 to
 * 1, runs three row-and-column box-pass pairs, then colourise, and converts back. For radii of 8
 * or more it instead averages a third-size copy with reduce, blurs and colours that copy, and
 * interpolates it back with enlargeInto.
 */
#include "shell/effects/ImageEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
// The number of row-and-column pass pairs; boxSizeFor's width formula is tuned for three passes.
constexpr int BoxPasses = 3;

// The odd box width whose three passes approximate a Gaussian of `radius`.
int boxSizeFor(double radius)
{
    // Worked: radius 20 gives floor(20*1.88+0.5) = 38, bumped to 39; radius 1 gives 2, bumped to
    // 3; a tiny radius gives 0, bumped to 1, a box that leaves pixels unchanged.
    int size = static_cast<int>(std::floor(radius * 3.0 * std::sqrt(2.0 * std::numbers::pi) / 4.0 + 0.5));
    // Odd only: boxPass averages a window of 2*(box/2)+1 pixels but divides by box, and the two
    // match only for odd widths.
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
        // Indices outside the line clamp to its end pixels, so edges are extended rather than
        // faded to zero.
        auto at = [&](int i) { return start + static_cast<std::size_t>(std::clamp(i, 0, length - 1)) * step; };
        for (int channel = 0; channel < 4; ++channel) {
            double sum = 0.0;
            for (int i = -half; i <= half; ++i) {
                sum += pixels[at(i) + channel];
            }
            for (int i = 0; i < length; ++i) {
                scratch[start + static_cast<std::size_t>(i) * step + channel] = static_cast<float>(sum / box);
                // Slides the window one pixel by adding the pixel entering on the right and
                // dropping the one leaving on the left. For box 3 over 10, 20, 30 the outputs are
                // 13.3, 20 and 26.7.
                sum += pixels[at(i + half + 1) + channel] - pixels[at(i - half) + channel];
            }
        }
    }
    // The result now sits in pixels, and the old buffer becomes scratch for the next pass.
    pixels.swap(scratch);
}

// Blurs this wide lose nothing by working on a reduced copy: the picture
// they leave holds no detail finer than a few pixels, and a third-size copy
// costs a ninth of the passes.
constexpr double ReducedBlurMinRadius = 8.0;
constexpr int ReductionFactor = 3;

// The mean of each factor x factor block (the last row and column of blocks
// may be partial), as floats from 0 to 1.
std::vector<float> reduce(const Image& image, int factor, int& reducedWidth, int& reducedHeight)
{
    const int width = image.getWidth();
    const int height = image.getHeight();
    // Rounded-up division: a width of 10 with factor 3 gives 4 blocks, the last covering one
    // column.
    reducedWidth = (width + factor - 1) / factor;
    reducedHeight = (height + factor - 1) / factor;
    std::vector<float> sums(static_cast<std::size_t>(reducedWidth) * reducedHeight * 4, 0.0f);
    std::vector<int> counts(static_cast<std::size_t>(reducedWidth) * reducedHeight, 0);
    const std::uint8_t* bytes = image.data();
    for (int y = 0; y < height; ++y) {
        const std::size_t rowOut = static_cast<std::size_t>(y / factor) * reducedWidth;
        for (int x = 0; x < width; ++x) {
            const std::size_t out = rowOut + static_cast<std::size_t>(x / factor);
            const std::size_t in = (static_cast<std::size_t>(y) * width + x) * 4;
            for (int channel = 0; channel < 4; ++channel) {
                sums[out * 4 + channel] += bytes[in + channel];
            }
            // Counts record the real block sizes, so partial edge blocks are averaged over only
            // the pixels they hold; every block holds at least one, so no count is zero.
            ++counts[out];
        }
    }
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const float scale = 1.0f / (255.0f * static_cast<float>(counts[i]));
        for (int channel = 0; channel < 4; ++channel) {
            sums[i * 4 + channel] *= scale;
        }
    }
    return sums;
}

// The reduced picture brought back to full size into `result`, each pixel
// interpolated between the four block centres around it.
void enlargeInto(Image& result, const std::vector<float>& reduced, int reducedWidth, int reducedHeight, int factor)
{
    struct Sample {
        int low;
        int high;
        float weight;
    };
    const auto samples = [factor](int size, int reducedSize) {
        std::vector<Sample> list(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) {
            // Maps a full-size pixel centre to reduced coordinates, where block centres sit on
            // integers. With factor 3, pixel 5 lands at 1.333, between blocks 1 and 2 with weight
            // 0.333. Pixels near the edges clamp onto the first or last block.
            const double position = std::clamp((i + 0.5) / factor - 0.5, 0.0, static_cast<double>(reducedSize - 1));
            const int low = static_cast<int>(position);
            list[static_cast<std::size_t>(i)] =
                Sample{low, std::min(low + 1, reducedSize - 1), static_cast<float>(position - low)};
        }
        return list;
    };
    const int width = result.getWidth();
    const int height = result.getHeight();
    const std::vector<Sample> columns = samples(width, reducedWidth);
    const std::vector<Sample> rows = samples(height, reducedHeight);
    std::uint8_t* out = result.data();
    for (const Sample& row : rows) {
        const float* upper = reduced.data() + static_cast<std::size_t>(row.low) * reducedWidth * 4;
        const float* lower = reduced.data() + static_cast<std::size_t>(row.high) * reducedWidth * 4;
        for (const Sample& column : columns) {
            const std::size_t left = static_cast<std::size_t>(column.low) * 4;
            const std::size_t right = static_cast<std::size_t>(column.high) * 4;
            for (int channel = 0; channel < 4; ++channel) {
                const float top =
                    upper[left + channel] + (upper[right + channel] - upper[left + channel]) * column.weight;
                const float bottom =
                    lower[left + channel] + (lower[right + channel] - lower[left + channel]) * column.weight;
                *out++ = Color::toByte(top + (bottom - top) * row.weight);
            }
        }
    }
}

void saturate(float& r, float& g, float& b, double s)
{
    // Copies the inputs first, since r is overwritten before g and b are computed from the
    // original red.
    const double red = r;
    const double green = g;
    const double blue = b;
    // Saturation matrix: s 1 gives the identity, s 0 gives every channel the luma, and the preset
    // 1.8 pushes channels away from grey, possibly beyond 0 to 1.
    r = static_cast<float>((LumaRed + (1.0 - LumaRed) * s) * red + LumaGreen * (1.0 - s) * green
                           + LumaBlue * (1.0 - s) * blue);
    g = static_cast<float>(LumaRed * (1.0 - s) * red + (LumaGreen + (1.0 - LumaGreen) * s) * green
                           + LumaBlue * (1.0 - s) * blue);
    b = static_cast<float>(LumaRed * (1.0 - s) * red + LumaGreen * (1.0 - s) * green
                           + (LumaBlue + (1.0 - LumaBlue) * s) * blue);
}

// Saturation, then the tint over the picture (source over, straight alpha),
// in place: each pixel becomes its final colour and alpha.
void colourise(std::vector<float>& pixels, const Color& tint, double saturationFactor)
{
    const double tintAlpha = std::clamp(tint.a, 0.0, 1.0);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        float r = pixels[i];
        float g = pixels[i + 1];
        float b = pixels[i + 2];
        const double a = pixels[i + 3];
        if (saturationFactor != 1.0) {
            saturate(r, g, b, saturationFactor);
        }
        // Source-over alpha: the preset tint alpha 0.7 keeps opaque pixels at 1 and lifts fully
        // transparent ones to 0.7.
        const double outAlpha = tintAlpha + a * (1.0 - tintAlpha);
        auto over = [&](double tintComponent, double component) {
            // Worked with the preset (tint 0.15, alpha 0.7) on an opaque component of 0.5:
            // 0.15*0.7 + 0.5*0.3 = 0.255. A zero out-alpha, from a transparent pixel under a
            // transparent tint, yields 0 instead of dividing by zero.
            return outAlpha > 0.0 ? (tintComponent * tintAlpha + component * a * (1.0 - tintAlpha)) / outAlpha : 0.0;
        };
        pixels[i] = static_cast<float>(over(tint.r, r));
        pixels[i + 1] = static_cast<float>(over(tint.g, g));
        pixels[i + 2] = static_cast<float>(over(tint.b, b));
        pixels[i + 3] = static_cast<float>(outAlpha);
    }
}
} // namespace

Image ImageEffects::applyQuorvaneBlurEffect(const Image& image)
{
    // A dark grey tint at 70 percent; radius 20 takes the reduced path on images at least 3 pixels
    // each way.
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
    std::vector<float> scratch;
    const auto blur = [&](std::vector<float>& plane, int planeWidth, int planeHeight, int box) {
        for (int pass = 0; pass < BoxPasses; ++pass) {
            boxPass(plane, scratch, planeWidth, planeHeight, box, true);
            boxPass(plane, scratch, planeWidth, planeHeight, box, false);
        }
    };
    Image result(width, height);
    // Images smaller than the reduction factor in either direction use the full-size path,
    // whatever the radius.
    if (radius >= ReducedBlurMinRadius && width >= ReductionFactor && height >= ReductionFactor) {
        int reducedWidth = 0;
        int reducedHeight = 0;
        std::vector<float> reduced = reduce(image, ReductionFactor, reducedWidth, reducedHeight);
        // The box of the full-size blur, measured in reduced pixels (odd).
        int box = static_cast<int>(std::lround(static_cast<double>(boxSizeFor(radius)) / ReductionFactor));
        box += box % 2 == 1 ? 0 : 1;
        blur(reduced, reducedWidth, reducedHeight, box);
        // Saturation and tint are per pixel and (for the opaque pictures of a
        // screen) linear, so they are done before enlarging, on a ninth of
        // the pixels.
        colourise(reduced, tint, saturationFactor);
        enlargeInto(result, reduced, reducedWidth, reducedHeight, ReductionFactor);
        return result;
    }
    std::vector<float> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = image.data()[i] / 255.0f;
    }
    // A radius of zero or less skips the blur but still saturates and tints.
    if (radius > 0.0) {
        blur(pixels, width, height, boxSizeFor(radius));
    }
    colourise(pixels, tint, saturationFactor);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        result.data()[i] = Color::toByte(pixels[i]);
    }
    return result;
}

std::optional<Image> ImageEffects::convertViewToImage(const Rect& viewRect)
{
    Director& director = Director::getSharedInstance();
    RenderBackend* backend = director.getBackend();
    // Both failures, no back end and a refused offscreen target, answer nullopt rather than an
    // empty image.
    if (backend == nullptr) {
        return std::nullopt;
    }
    const Size view = director.getWinSize();
    // The offscreen target is the view size rounded to whole pixels, e.g. a 1024.4 by 768.6 view
    // gives 1024 by 769.
    const int width = static_cast<int>(std::lround(view.width));
    const int height = static_cast<int>(std::lround(view.height));
    // One pixel per point, whatever the screen's own scale.
    if (!backend->beginOffscreen(width, height, director.getClearColor())) {
        return std::nullopt;
    }
    // With no running scene nothing is drawn, but endOffscreen still runs, so every begun
    // offscreen pass is ended.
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
