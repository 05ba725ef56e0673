// The backdrop blur behind panels: the fast blur of a reduced copy against
// the full-size blur it replaces, and the tint and saturation around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "platform/engine/Image.h"
#include "shell/effects/ImageEffects.h"

namespace quorvane {
namespace {

// The full-size blur the game used before: three box passes each way of
// the box width that approximates a Gaussian of the radius, edges extended.
std::vector<float> referenceBlur(const Image& image, double radius)
{
    const int width = image.getWidth();
    const int height = image.getHeight();
    std::vector<float> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = image.data()[i] / 255.0f;
    }
    int box = static_cast<int>(std::floor(radius * 3.0 * std::sqrt(2.0 * std::numbers::pi) / 4.0 + 0.5));
    box += box % 2 == 1 ? 0 : 1;
    const int half = box / 2;
    std::vector<float> scratch(pixels.size());
    for (int pass = 0; pass < 6; ++pass) {
        const bool rows = pass % 2 == 0;
        const int lines = rows ? height : width;
        const int length = rows ? width : height;
        const std::size_t step = rows ? 4 : static_cast<std::size_t>(width) * 4;
        for (int line = 0; line < lines; ++line) {
            const std::size_t start =
                rows ? static_cast<std::size_t>(line) * width * 4 : static_cast<std::size_t>(line) * 4;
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
    return pixels;
}

// A busy screen: coloured tiles, one-pixel lines, a bright disc and a
// checkerboard of single pixels, the details a blur must spread. (A line on
// the very border would differ: the full-size blur repeats the border pixel
// outward, the reduced one the mean of its border block.)
Image busyPicture(int width, int height)
{
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color color{((x / 37) % 3) / 2.0, ((y / 29) % 4) / 3.0, ((x / 53 + y / 41) % 2) * 1.0, 1.0};
            if (x % 64 == 32 || y % 48 == 24) {
                color = Color{1.0, 1.0, 1.0, 1.0};
            }
            if (std::hypot(x - width / 3.0, y - height / 2.0) < 40.0) {
                color = Color{1.0, 0.9, 0.1, 1.0};
            }
            if (x > width * 2 / 3 && y < height / 4 && (x + y) % 2 == 0) {
                color = Color{0.0, 0.0, 0.0, 1.0};
            }
            image.setPixel(x, y, color);
        }
    }
    return image;
}

TEST(ImageEffectsTest, TheReducedBlurLooksLikeTheFullSizeBlur)
{
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1366, 768}, std::pair{203, 97}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const Image picture = busyPicture(width, height);
        const double radius = ImageEffects::QuorvaneBlurRadius;
        const std::vector<float> expected = referenceBlur(picture, radius);
        const Image blurred = ImageEffects::applyBlur(picture, radius, Color{0.0, 0.0, 0.0, 0.0}, 1.0);
        ASSERT_EQ(blurred.getWidth(), width);
        ASSERT_EQ(blurred.getHeight(), height);
        double total = 0.0;
        int worst = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const int want = static_cast<int>(std::lround(expected[i] * 255.0));
            const int difference = std::abs(want - static_cast<int>(blurred.data()[i]));
            total += difference;
            worst = std::max(worst, difference);
        }
        const double mean = total / static_cast<double>(expected.size());
        // Measured: means of 0.07 to 0.37 levels of 255, worst 6 to 14 at the
        // borders of the smallest picture.
        EXPECT_LT(mean, 0.5);
        EXPECT_LE(worst, 16);
    }
}

TEST(ImageEffectsTest, TintAndSaturationApplyOverTheBlur)
{
    // A flat picture stays flat under any blur, so only tint and saturation act.
    Image flat(64, 48, Color{0.2, 0.4, 0.6, 1.0});
    for (const double radius : {0.0, 3.0, ImageEffects::QuorvaneBlurRadius}) {
        SCOPED_TRACE(radius);
        const Image grey = ImageEffects::applyBlur(flat, radius, Color{0.0, 0.0, 0.0, 0.0}, 0.0);
        const Color centre = grey.getPixel(32, 24);
        EXPECT_NEAR(centre.r, centre.g, 1.0 / 255.0) << "no saturation leaves grey";
        EXPECT_NEAR(centre.g, centre.b, 1.0 / 255.0);
        const Image tinted = ImageEffects::applyBlur(flat, radius, Color{1.0, 0.0, 0.0, 0.5}, 1.0);
        EXPECT_NEAR(tinted.getPixel(0, 0).r, 0.6, 1.0 / 255.0);
        EXPECT_NEAR(tinted.getPixel(63, 47).b, 0.3, 1.0 / 255.0);
    }
}

} // namespace
} // namespace quorvane
