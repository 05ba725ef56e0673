#pragma once
// A bubble above and to the right of its speaker, pointing down to the left.
// Made by the speech bubble for its direction code.
#include "story/speech/BaseSpeechStrategy.h"

namespace quorvane {

class LeftDownSpeechStrategy : public BaseSpeechStrategy {
public:
    static constexpr const char* BubbleImage = "speech-bubbles-left-down";

    LeftDownSpeechStrategy();

    double getYOffset() const override;
    Point computeBubblePositionFrom(double x, double y, double boundX, double boundY, double speechX, double speechY,
                                    double xOffset, double yOffset, const Node& reference,
                                    const Node& bubble) const override;
};

} // namespace quorvane
