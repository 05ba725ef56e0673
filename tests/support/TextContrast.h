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

// What a box of a frame shows of a text: the contrast of its glyph cores
// against the pixels around them, and how many pixels of each there were.
struct TextMeasure {
    double ratio = 1.0;
    std::size_t textPixels = 0;
    std::size_t backgroundPixels = 0;
};

// The text inside `box` (pixels, origin top left, clipped to the frames):
// the median luminance of the text's strongest half (its glyph cores; the
// soft edges blend into the background by design) against the median of
// the pixels the text left alone. A ratio of 1 when the box holds no text or
// no background.
inline TextMeasure measureText(const Image& withText, const Image& withoutText, int left, int top, int width,
                               int height)
{
    // Below this difference in every channel a pixel is the text's background.
    constexpr int kUnchanged = 6;
    struct TextPixel {
        int change;
        double luminance;
    };
    const int right = std::min({left + width, withText.getWidth(), withoutText.getWidth()});
    const int bottom = std::min({top + height, withText.getHeight(), withoutText.getHeight()});
    std::vector<TextPixel> text;
    std::vector<double> around;
    for (int y = std::max(0, top); y < bottom; ++y) {
        for (int x = std::max(0, left); x < right; ++x) {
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
    TextMeasure measure{1.0, text.size(), around.size()};
    if (text.empty() || around.empty()) {
        return measure;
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
    measure.ratio = contrastRatio(median(cores), median(around));
    return measure;
}

inline double textContrast(const Image& withText, const Image& withoutText, int left, int top, int width, int height)
{
    return measureText(withText, withoutText, left, top, width, height).ratio;
}

// A label's box on a frame of `image` drawn from `director`'s view, in
// pixels from the top left: left, top, width, height.
struct PixelBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

inline PixelBox labelPixelBox(Director& director, const Image& image, const Label& label)
{
    const Point low = label.convertToWorldSpace(Point{0.0, 0.0});
    const Point high = label.convertToWorldSpace(Point{label.getContentSize().width, label.getContentSize().height});
    const double scale = image.getWidth() / director.getWinSize().width;
    const int left = static_cast<int>(std::floor(std::min(low.x, high.x) * scale));
    const int right = static_cast<int>(std::ceil(std::max(low.x, high.x) * scale));
    const int bottom = static_cast<int>(std::ceil(std::max(low.y, high.y) * scale));
    const int topEdge = static_cast<int>(std::floor(std::min(low.y, high.y) * scale));
    // World y grows upwards; image rows grow downwards.
    return PixelBox{left, image.getHeight() - bottom, right - left, bottom - topEdge};
}

// Hides only the label's own drawing while alive: its children (a plate)
// keep theirs.
class HiddenText {
public:
    explicit HiddenText(Label& label)
        : label(label), cascade(label.isCascadeOpacityEnabled()), opacity(label.getOpacity())
    {
        label.setCascadeOpacityEnabled(false);
        label.setOpacity(0.0);
    }
    ~HiddenText()
    {
        label.setOpacity(opacity);
        label.setCascadeOpacityEnabled(cascade);
    }
    HiddenText(const HiddenText&) = delete;
    HiddenText& operator=(const HiddenText&) = delete;

private:
    Label& label;
    bool cascade;
    double opacity;
};

// Renders the running scene with and without `label`'s text and measures the
// text's contrast inside the label's box; nullopt without a back end.
inline std::optional<double> labelContrast(Director& director, Label& label)
{
    const auto withText = director.snapshot();
    std::optional<Image> withoutText;
    {
        const HiddenText hidden(label);
        withoutText = director.snapshot();
    }
    if (!withText || !withoutText) {
        return std::nullopt;
    }
    const PixelBox box = labelPixelBox(director, *withText, label);
    return textContrast(*withText, *withoutText, box.left, box.top, box.width, box.height);
}

} // namespace quorvane::test
