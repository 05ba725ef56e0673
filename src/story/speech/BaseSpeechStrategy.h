#pragma once
// What the seven speech strategies share: sizing the bubble to its text, the
// placement frame (reference size, offsets) with the on-screen adjustment,
// and the narrator's rules, which the others change in a few offsets. The
// view size W x H is taken from the director when the strategy is made.
// Text is measured through a replaceable measurer (tests use a fake one).
#include <functional>
#include <string>

#include "platform/engine/Size.h"
#include "story/speech/SpeechStrategy.h"

namespace quorvane {

class BaseSpeechStrategy : public SpeechStrategy {
public:
    // The size `text` takes in the font when wrapped at `wrapWidth` points.
    using TextMeasurer =
        std::function<Size(const std::string& text, const std::string& fontName, double fontSize, double wrapWidth)>;

    static constexpr double NoMaxWidth = -1.0;
    // Measured under the text, so the bubble leaves room for the tap label.
    static constexpr const char* TapLineSuffix = "\n\n\nTap To Continue";

    // nullptr puts back the engine's label measurement.
    static void setTextMeasurer(TextMeasurer measurer);
    static Size measureText(const std::string& text, const std::string& fontName, double fontSize, double wrapWidth);

    BaseSpeechStrategy(std::string bubbleFileName, int direction);

    Size computeLabelDimentions(const Node& bubble) const override;
    void setBubbleScale(Node& bubble, const std::string& text, const std::string& fontName, double fontSize,
                        double maxWidth) const override;
    std::string getBubbleFileName() const override { return bubbleFileName; }
    Point computeBubblePosition(const Node& bubble, const Node* reference) const override;
    int getDirection() const override { return direction; }
    Point computeTapAnywhereToContinuePosition(const Node& bubble, const Node& tapLabel) const override;
    Point computeLabelPosition(const Node& bubble) const override;

    // Height kept free above the measured text when sizing.
    virtual double getYOffset() const;
    // The bubble's centre beside a reference at (x, y) of half size
    // (boundX, boundY), for a bubble of half size (speechX, speechY).
    virtual Point computeBubblePositionFrom(double x, double y, double boundX, double boundY, double speechX,
                                            double speechY, double xOffset, double yOffset, const Node& reference,
                                            const Node& bubble) const;
    // Keeps the whole bubble on screen; bottom and left win over top and right.
    Point readjustPosition(Point position, const Node& bubble) const;
    // Moves a bubble that reaches into the pause button's corner out of it,
    // so no speech hides the button or is hidden under it.
    Point clearOfPauseButton(Point position, double halfWidth, double halfHeight) const;

    const Size& getViewSize() const { return view; }

protected:
    static double shownWidth(const Node& node);
    static double shownHeight(const Node& node);
    // The tap label's centre near the bubble's lower edge, moved sideways by dx.
    static Point onLowerEdge(const Node& bubble, const Node& tapLabel, double dx);
    // The text's centre a sixth of the bubble below its middle (pointer at the top).
    static Point belowCentre(const Node& bubble);

    Size view;

private:
    std::string bubbleFileName;
    int direction;
};

} // namespace quorvane
