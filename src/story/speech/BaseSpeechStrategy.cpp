#include "story/speech/BaseSpeechStrategy.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/skeleton/SkeletonNode.h"
#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

namespace {
// Without a reference the bubble stands this share of the view up.
constexpr double kUnreferencedHeightShare = 7.8 / 10.0;
// Gaps between speaker and bubble: across (2H / 78.6) and up or down (H / 70).
constexpr double kGapAcrossDivisor = 78.6 / 2.0;
constexpr double kGapAlongDivisor = 70.0;
// The text is wrapped an eighth of the view narrower than the bubble.
constexpr double kWrapMarginDivisor = 8.0;
// A narrow text's bubble: measured width plus a tenth of the view, at least
// two thirds of the target width.
constexpr double kNarrowMarginDivisor = 10.0;
constexpr double kNarrowMinimumShare = 2.0 / 3.0;
// Height fitting: an eighth of the view is kept as the test's margin and the
// floor; growing adds a twentieth, shrinking a tenth.
constexpr double kHeightMarginDivisor = 8.0;
constexpr double kGrowDivisor = 20.0;
constexpr double kShrinkDivisor = 10.0;
// Space kept between the bubble and the view's edges after a correction.
constexpr double kEdgeMarginDivisor = 20.0;
// The text box leaves a tenth of the view on each axis.
constexpr double kLabelMarginDivisor = 10.0;
constexpr double kPercent = 100.0;

BaseSpeechStrategy::TextMeasurer& installedMeasurer()
{
    static BaseSpeechStrategy::TextMeasurer measurer;
    return measurer;
}

// The share of half the view that the bubble's target width takes.
double widthFactor(double maxWidth)
{
    // Anything but a usable percent means no limit; more than the view is the view.
    if (maxWidth == BaseSpeechStrategy::NoMaxWidth || !std::isfinite(maxWidth) || maxWidth <= 0.0) {
        return 1.0;
    }
    return 2.0 * std::min(maxWidth, kPercent) / kPercent;
}
} // namespace

void BaseSpeechStrategy::setTextMeasurer(TextMeasurer measurer)
{
    installedMeasurer() = std::move(measurer);
}

Size BaseSpeechStrategy::measureText(const std::string& text, const std::string& fontName, double fontSize,
                                     double wrapWidth)
{
    if (const TextMeasurer& measurer = installedMeasurer()) {
        return measurer(text, fontName, fontSize, wrapWidth);
    }
    return Label::measure(text, fontName, fontSize, std::max(0.0, wrapWidth));
}

BaseSpeechStrategy::BaseSpeechStrategy(std::string fileName, int code)
    : view(Director::getSharedInstance().getWinSize()), bubbleFileName(std::move(fileName)), direction(code)
{}

double BaseSpeechStrategy::shownWidth(const Node& node)
{
    return node.getContentSize().width * node.getScaleX();
}

double BaseSpeechStrategy::shownHeight(const Node& node)
{
    return node.getContentSize().height * node.getScaleY();
}

Size BaseSpeechStrategy::computeLabelDimentions(const Node& bubble) const
{
    return Size{std::max(0.0, shownWidth(bubble) - view.width / kLabelMarginDivisor),
                std::max(0.0, shownHeight(bubble) - view.height / kLabelMarginDivisor)};
}

void BaseSpeechStrategy::setBubbleScale(Node& bubble, const std::string& text, const std::string& fontName,
                                        double fontSize, double maxWidth) const
{
    const Size content = bubble.getContentSize();
    if (content.width <= 0.0 || content.height <= 0.0) {
        return;
    }
    const double targetWidth = view.width * 0.5 * widthFactor(maxWidth);
    bubble.setScale(targetWidth / content.width);

    // A line shorter than the bubble narrows it, but never below a share of
    // the full width, so a one-word bubble still reads as a bubble.
    const double wrapWidth = targetWidth - view.width / kWrapMarginDivisor;
    const Size measured = measureText(text + TapLineSuffix, fontName, fontSize, wrapWidth);
    if (measured.width < wrapWidth) {
        const double narrowWidth =
            std::max(measured.width + view.width / kNarrowMarginDivisor, kNarrowMinimumShare * targetWidth);
        bubble.setScale(narrowWidth / content.width);
    }

    // Then the height follows the text both ways: taller for long lines so
    // nothing spills, shorter for short ones so no empty bubble hangs below.
    const double allowance = getYOffset();
    const double limit = shownHeight(bubble) - view.height / kHeightMarginDivisor - allowance;
    if (measured.height > limit) {
        bubble.setScaleY((allowance + measured.height + view.height / kGrowDivisor) / content.height);
    } else if (measured.height < limit) {
        const double fitted =
            std::max(view.height / kHeightMarginDivisor, allowance + measured.height + view.height / kShrinkDivisor);
        bubble.setScaleY(fitted / content.height);
    }
}

Point BaseSpeechStrategy::computeBubblePosition(const Node& bubble, const Node* reference) const
{
    if (reference == nullptr) {
        return readjustPosition(Point{view.width / 2.0, view.height * kUnreferencedHeightShare}, bubble);
    }
    const auto* skeleton = dynamic_cast<const SkeletonNode*>(reference);
    const Size size = skeleton ? skeleton->boundingBox().size
                               : Size{std::fabs(shownWidth(*reference)), std::fabs(shownHeight(*reference))};
    const Point at = reference->getPosition();
    const double boundX = size.width / 2.0;
    const double boundY = size.height / 2.0;
    // A skeleton stands on its position; other nodes are centred on it.
    const double y = skeleton ? at.y + boundY : at.y;
    const Point centre =
        computeBubblePositionFrom(at.x, y, boundX, boundY, shownWidth(bubble) / 2.0, shownHeight(bubble) / 2.0,
                                  view.height / kGapAcrossDivisor, view.height / kGapAlongDivisor, *reference, bubble);
    return readjustPosition(centre, bubble);
}

Point BaseSpeechStrategy::computeTapAnywhereToContinuePosition(const Node& bubble, const Node& tapLabel) const
{
    const Point centre = bubble.getPosition();
    const double height = shownHeight(bubble);
    return Point{centre.x, centre.y - height / 2.0 + height / 4.0 + tapLabel.getContentSize().height / 2.0};
}

Point BaseSpeechStrategy::computeLabelPosition(const Node& bubble) const
{
    return bubble.getPosition();
}

double BaseSpeechStrategy::getYOffset() const
{
    return 0.0;
}

Point BaseSpeechStrategy::computeBubblePositionFrom(double, double, double, double, double, double, double, double,
                                                    const Node& reference, const Node&) const
{
    return reference.getPosition();
}

Point BaseSpeechStrategy::readjustPosition(Point position, const Node& bubble) const
{
    const double halfWidth = shownWidth(bubble) / 2.0;
    const double halfHeight = shownHeight(bubble) / 2.0;
    if (position.y + halfHeight >= view.height) {
        position.y = view.height - halfHeight - view.height / kEdgeMarginDivisor;
    }
    if (position.y - halfHeight <= 0.0) {
        position.y = halfHeight + view.height / kEdgeMarginDivisor;
    }
    if (position.x + halfWidth >= view.width) {
        position.x = view.width - halfWidth - view.width / kEdgeMarginDivisor;
    }
    if (position.x - halfWidth <= 0.0) {
        position.x = halfWidth + view.width / kEdgeMarginDivisor;
    }
    return clearOfPauseButton(position, halfWidth, halfHeight);
}

Point BaseSpeechStrategy::clearOfPauseButton(Point position, double halfWidth, double halfHeight) const
{
    const Rect corner = QuorvaneLayerBase::pauseButtonCorner(view);
    const bool overlaps = position.x - halfWidth < corner.getMaxX() && position.y + halfHeight > corner.getMinY();
    if (!overlaps) {
        return position;
    }
    // The shorter way out of the corner, down or to the right, as long as
    // the bubble stays on the screen that way.
    const double down = position.y + halfHeight - corner.getMinY();
    const double right = corner.getMaxX() - (position.x - halfWidth);
    const bool downFits = position.y - down - halfHeight >= 0.0;
    const bool rightFits = position.x + right + halfWidth <= view.width;
    if (downFits && (down <= right || !rightFits)) {
        position.y -= down;
    } else if (rightFits) {
        position.x += right;
    }
    return position;
}

Point BaseSpeechStrategy::onLowerEdge(const Node& bubble, const Node& tapLabel, double dx)
{
    const Point centre = bubble.getPosition();
    return Point{centre.x + dx, centre.y - shownHeight(bubble) / 2.0 + tapLabel.getContentSize().height};
}

Point BaseSpeechStrategy::belowCentre(const Node& bubble)
{
    const Point centre = bubble.getPosition();
    return Point{centre.x, centre.y - shownHeight(bubble) / 6.0};
}

} // namespace quorvane
