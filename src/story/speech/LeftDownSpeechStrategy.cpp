/*
 * Places the bubble up and to the right of its speaker.
 */
#include "story/speech/LeftDownSpeechStrategy.h"

#include "platform/engine/Node.h"
#include "story/speech/SpeechDirection.h"

namespace quorvane {

LeftDownSpeechStrategy::LeftDownSpeechStrategy() : BaseSpeechStrategy(BubbleImage, SpeechDirectionLeftDown)
{}

double LeftDownSpeechStrategy::getYOffset() const
{
    // When H is 700, 10 points are kept free above the text.
    return view.height / 70.0;
}

Point LeftDownSpeechStrategy::computeBubblePositionFrom(double x, double y, double boundX, double boundY,
                                                        double speechX, double speechY, double xOffset, double yOffset,
                                                        const Node&, const Node&) const
{
    // The bubble's left edge sits xOffset past the speaker's right edge, and its bottom yOffset
    // above the speaker's top.
    return Point{x + boundX + speechX + xOffset, y + boundY + speechY + yOffset};
}

} // namespace quorvane
