/*
 * Places the bubble below and to the left of its speaker, with its text and tap label in its lower
 * part.
 */
#include "story/speech/RightUpSpeechStrategy.h"

#include "platform/engine/Node.h"
#include "story/speech/SpeechDirection.h"

namespace quorvane {

RightUpSpeechStrategy::RightUpSpeechStrategy() : BaseSpeechStrategy(BubbleImage, SpeechDirectionRightUp)
{}

double RightUpSpeechStrategy::getYOffset() const
{
    return view.height / 70.0;
}

Point RightUpSpeechStrategy::computeBubblePositionFrom(double x, double y, double boundX, double boundY, double speechX,
                                                       double speechY, double xOffset, double yOffset, const Node&,
                                                       const Node&) const
{
    // The right edge sits xOffset short of the speaker's left edge, and the top yOffset below the
    // speaker's bottom.
    return Point{x - boundX - speechX - xOffset, y - boundY - speechY - yOffset};
}

Point RightUpSpeechStrategy::computeLabelPosition(const Node& bubble) const
{
    return belowCentre(bubble);
}

Point RightUpSpeechStrategy::computeTapAnywhereToContinuePosition(const Node& bubble, const Node& tapLabel) const
{
    // The tap label is centred on the lower edge, with no sideways shift.
    return onLowerEdge(bubble, tapLabel, 0.0);
}

} // namespace quorvane
