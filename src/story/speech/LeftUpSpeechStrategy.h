#pragma once
// A bubble below and to the right of its speaker, pointing up to the left;
// the pointer takes the top of the picture, so the text sits lower.
// Made by the speech bubble for its direction code.
#include "story/speech/BaseSpeechStrategy.h"

namespace quorvane {

class LeftUpSpeechStrategy : public BaseSpeechStrategy {
public:
    static constexpr const char* BubbleImage = "speech-bubbles-left-up";

    LeftUpSpeechStrategy();

    double getYOffset() const override;
    Point computeBubblePositionFrom(double x, double y, double boundX, double boundY, double speechX, double speechY,
                                    double xOffset, double yOffset, const Node& reference,
                                    const Node& bubble) const override;
    Point computeLabelPosition(const Node& bubble) const override;
    Point computeTapAnywhereToContinuePosition(const Node& bubble, const Node& tapLabel) const override;
};

} // namespace quorvane
