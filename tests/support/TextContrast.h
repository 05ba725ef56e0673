#pragma once
// Measures how well a label's text stands out, as a person reading the screen
// would see it: the WCAG contrast ratio between the text's pixels and the
// pixels around them inside the label's box, on a rendered frame. The text's
// pixels are found by drawing the frame again without the text (the label's
// children, such as a plate behind it, stay), so no colour is assumed.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Rect.h"

namespace quorvane::test {

// Relative luminance of an sRGB colour, from 0 (black) to 1 (white).
inline double relativeLuminance(const Color& c)
{
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

inline double contrastRatio(double luminanceA, double luminanceB)
{
    const double lighter = std::max(luminanceA, luminanceB);
    const double darker = std::min(luminanceA, luminanceB);
    return (lighter + 0.05) / (darker + 0.05);
}

// The contrast of the text inside `box` (pixels, origin top left): the
// median luminance of the text's strongest half (its glyph cores; the soft
// edges blend into the background by design) against the median of the
// pixels the text left alone. 1 when the box holds no text or no background.
inline double textContrast(const Image& withText, const Image& withoutText, int left, int top, int width, int height)
{
    // Below this difference in every channel a pixel is the text's background.
    constexpr int kUnchanged = 6;
    struct TextPixel {
        int change;
        double luminance;
    };
    std::vector<TextPixel> text;
    std::vector<double> around;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            const Color a = withText.getPixel(x, y);
            const Color b = withoutText.getPixel(x, y);
            const int change = static_cast<int>(
                std::lround(255.0 * std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)})));
            if (change > kUnchanged) {
                text.push_back({change, relativeLuminance(a)});
            } else {
                around.push_back(relativeLuminance(a));
            }
        }
    }
    if (text.empty() || around.empty()) {
        return 1.0;
    }
    std::sort(text.begin(), text.end(), [](const TextPixel& l, const TextPixel& r) { return l.change > r.change; });
    std::vector<double> cores;
    for (std::size_t i = 0; i < (text.size() + 1) / 2; ++i) {
        cores.push_back(text[i].luminance);
    }
    auto median = [](std::vector<double>& values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    return contrastRatio(median(cores), median(around));
}

// Renders the running scene with and without `label`'s text and measures the
// text's contrast inside the label's box; nullopt without a back end.
inline std::optional<double> labelContrast(Director& director, Label& label)
{
    const auto withText = director.snapshot();
    // Only the label's own drawing goes: its children (a plate) keep theirs.
    const bool cascade = label.isCascadeOpacityEnabled();
    const double opacity = label.getOpacity();
    label.setCascadeOpacityEnabled(false);
    label.setOpacity(0.0);
    const auto withoutText = director.snapshot();
    label.setOpacity(opacity);
    label.setCascadeOpacityEnabled(cascade);
    if (!withText || !withoutText) {
        return std::nullopt;
    }
    const Point low = label.convertToWorldSpace(Point{0.0, 0.0});
    const Point high = label.convertToWorldSpace(Point{label.getContentSize().width, label.getContentSize().height});
    const double scale = withText->getWidth() / director.getWinSize().width;
    const int left = static_cast<int>(std::floor(std::min(low.x, high.x) * scale));
    const int right = static_cast<int>(std::ceil(std::max(low.x, high.x) * scale));
    const int bottom = static_cast<int>(std::ceil(std::max(low.y, high.y) * scale));
    const int topEdge = static_cast<int>(std::floor(std::min(low.y, high.y) * scale));
    // World y grows upwards; image rows grow downwards.
    const int top = withText->getHeight() - bottom;
    return textContrast(*withText, *withoutText, left, top, right - left, bottom - topEdge);
}

} // namespace quorvane::test
