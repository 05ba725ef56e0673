/*
 * Places the bubble to the right of its speaker and moves its text and tap label right, off the
 * pointer side.
 */
#include "story/speech/LeftSideSpeechStrategy.h"

#include <algorithm>

#include "platform/engine/Node.h"
#include "story/speech/SpeechDirection.h"

namespace quorvane {

LeftSideSpeechStrategy::LeftSideSpeechStrategy() : BaseSpeechStrategy(BubbleImage, SpeechDirectionLeftSide)
{}

Point LeftSideSpeechStrategy::computeBubblePositionFrom(double x, double y, double boundX, double boundY,
                                                        double speechX, double, double xOffset, double, const Node&,
                                                        const Node&) const
{
    // The left edge sits xOffset past the speaker's right edge, and the centre a quarter of the
    // speaker's height above y, with no vertical gap.
    return Point{x + boundX + speechX + xOffset, y + boundY / 2.0};
}

Size LeftSideSpeechStrategy::computeLabelDimentions(const Node& bubble) const
{
    // The width loses a tenth of the bubble as well as the base tenth of the view: a 400-wide
    // bubble on a 1000-wide view leaves 260.
    return Size{std::max(0.0, shownWidth(bubble) - shownWidth(bubble) / 10.0 - view.width / 10.0),
                std::max(0.0, shownHeight(bubble) - view.height / 10.0)};
}

Point LeftSideSpeechStrategy::computeLabelPosition(const Node& bubble) const
{
    const Point centre = bubble.getPosition();
    return Point{centre.x + shownWidth(bubble) / 20.0, centre.y};
}

Point LeftSideSpeechStrategy::computeTapAnywhereToContinuePosition(const Node& bubble, const Node& tapLabel) const
{
    return onLowerEdge(bubble, tapLabel, shownWidth(bubble) / 15.0);
}

} // namespace quorvane
