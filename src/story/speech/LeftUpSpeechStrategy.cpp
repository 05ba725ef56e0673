/*
 * Places the bubble below and to the right of its speaker, with its text and tap label in its
 * lower part.
 */
#include "story/speech/LeftUpSpeechStrategy.h"

#include "platform/engine/Node.h"
#include "story/speech/SpeechDirection.h"

namespace quorvane {

LeftUpSpeechStrategy::LeftUpSpeechStrategy() : BaseSpeechStrategy(BubbleImage, SpeechDirectionLeftUp)
{}

double LeftUpSpeechStrategy::getYOffset() const
{
    return view.height / 70.0;
}

Point LeftUpSpeechStrategy::computeBubblePositionFrom(double x, double y, double boundX, double boundY, double speechX,
                                                      double speechY, double xOffset, double yOffset, const Node&,
                                                      const Node&) const
{
    // The left edge sits xOffset past the speaker's right edge, and the top yOffset below the
    // speaker's bottom.
    return Point{x + boundX + speechX + xOffset, y - boundY - speechY - yOffset};
}

Point LeftUpSpeechStrategy::computeLabelPosition(const Node& bubble) const
{
    return belowCentre(bubble);
}

Point LeftUpSpeechStrategy::computeTapAnywhereToContinuePosition(const Node& bubble, const Node& tapLabel) const
{
    // The tap label is centred on the lower edge, with no sideways shift.
    return onLowerEdge(bubble, tapLabel, 0.0);
}

} // namespace quorvane
