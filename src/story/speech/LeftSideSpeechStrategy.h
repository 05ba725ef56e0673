#pragma once
// A bubble to the right of its speaker, pointing left from its side; the
// pointer takes the left of the picture, so the text moves right.
// Made by the speech bubble for its direction code.
#include "story/speech/BaseSpeechStrategy.h"

namespace quorvane {

class LeftSideSpeechStrategy : public BaseSpeechStrategy {
public:
    static constexpr const char* BubbleImage = "speech-bubbles-left-side";

    LeftSideSpeechStrategy();

    Point computeBubblePositionFrom(double x, double y, double boundX, double boundY, double speechX, double speechY,
                                    double xOffset, double yOffset, const Node& reference,
                                    const Node& bubble) const override;
    Size computeLabelDimentions(const Node& bubble) const override;
    Point computeLabelPosition(const Node& bubble) const override;
    Point computeTapAnywhereToContinuePosition(const Node& bubble, const Node& tapLabel) const override;
};

} // namespace quorvane
