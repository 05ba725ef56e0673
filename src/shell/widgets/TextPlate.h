#pragma once
// A rounded night-blue plate put behind a label's text, so light text reads
// on light or busy art (the board's sky, the blurred backdrop of the pause
// panel) without changing the text's size or place. The plate is a child of
// the label, drawn before it, and fades with it; the label owns it. Fit it
// again whenever the label's text changes.
#include <array>
#include <cstdint>

namespace quorvane {

class Label;

class TextPlate {
public:
    static constexpr std::array<int, 3> ColorBytes{22, 32, 86};
    // Translucent enough to let the art show at the edges, dark enough that
    // white text reads at 7:1 and cyan at more than 4.5:1 over the sky.
    static constexpr double Opacity = 0.85;
    // Padding around the text, as shares of the font size.
    static constexpr double SidePadding = 0.45;
    static constexpr double TopPadding = 0.12;
    // The plate's tag among the label's children.
    static constexpr std::int64_t Tag = 5591;

    // Puts a plate the size of `label`'s text and padding behind it,
    // replacing one put there before; none while the label shows no text.
    static void fit(Label& label);
};

} // namespace quorvane
