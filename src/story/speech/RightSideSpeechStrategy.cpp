/*
 * Places the bubble to the left of its speaker and moves its text and tap label left, mirroring
 * the left-side bubble.
 */
#include "story/speech/RightSideSpeechStrategy.h"

#include <algorithm>

#include "platform/engine/Node.h"
#include "story/speech/SpeechDirection.h"

namespace quorvane {

RightSideSpeechStrategy::RightSideSpeechStrategy() : BaseSpeechStrategy(BubbleImage, SpeechDirectionRightSide)
{}

Point RightSideSpeechStrategy::computeBubblePositionFrom(double x, double y, double boundX, double boundY,
                                                         double speechX, double, double xOffset, double, const Node&,
                                                         const Node&) const
{
    // The right edge sits xOffset short of the speaker's left edge, and the centre a quarter of
    // the speaker's height above y.
    return Point{x - boundX - speechX - xOffset, y + boundY / 2.0};
}

Size RightSideSpeechStrategy::computeLabelDimentions(const Node& bubble) const
{
    // The width loses an eighth of the view, not the base tenth: a 400-wide bubble on a 1000-wide
    // view leaves 275.
    return Size{std::max(0.0, shownWidth(bubble) - view.width / 8.0),
                std::max(0.0, shownHeight(bubble) - view.height / 10.0)};
}

Point RightSideSpeechStrategy::computeLabelPosition(const Node& bubble) const
{
    const Point centre = bubble.getPosition();
    return Point{centre.x - shownWidth(bubble) / 20.0, centre.y};
}

Point RightSideSpeechStrategy::computeTapAnywhereToContinuePosition(const Node& bubble, const Node& tapLabel) const
{
    return onLowerEdge(bubble, tapLabel, -shownWidth(bubble) / 15.0);
}

} // namespace quorvane
