/*
 * Draws a row of equal-width segments as stacked sprites: a border, an inset background, a
 * translucent selection box with a stripe, and one label per title on top. Changing any colour,
 * font, width, radius or the size calls rebuild, which throws away every child and makes them
 * again. Changing the selection only calls refresh, which moves or hides the box and stripe. A tap
 * is judged when the touch ends, from the segment under the finger.
 */
#include "platform/app/SegmentedControl.h"

#include <algorithm>
#include <cmath>

#include "platform/app/WidgetShapes.h"
#include "platform/app/WidgetStyle.h"
#include "platform/engine/Touch.h"

namespace quorvane {

std::shared_ptr<SegmentedControl> SegmentedControl::create(std::vector<std::string> titles, const Size& size)
{
    auto control = std::make_shared<SegmentedControl>();
    // The titles are set before the size because setting the size rebuilds, and the rebuild reads
    // the titles.
    control->titles = std::move(titles);
    control->setContentSize(size);
    return control;
}

SegmentedControl::SegmentedControl()
    : backgroundColor(WidgetStyle::kAccentColor), indicatorColor(WidgetStyle::kPanelColor),
      borderColor(WidgetStyle::kAccentColor), fontName(WidgetStyle::kBoldFont),
      fontSize(kDefaultFontSize * WidgetStyle::viewScale())
{
    setAnchorPoint(Point{0.0, 0.0});
    setUserInteractionEnabled(true);
}

std::string SegmentedControl::getTitleForSegmentAtIndex(int index) const
{
    if (index < 0 || index >= getNumberOfSegments()) {
        return {};
    }
    return titles[static_cast<std::size_t>(index)];
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // Any index outside 0 to count minus one, such as 5 with three titles, becomes kNoSegment.
    selectedIndex = index >= 0 && index < getNumberOfSegments() ? index : kNoSegment;
    refresh();
}

void SegmentedControl::setBackgroundColor(const Color& value)
{
    backgroundColor = value;
    rebuild();
}

void SegmentedControl::setSelectionIndicatorColor(const Color& value)
{
    indicatorColor = value;
    rebuild();
}

void SegmentedControl::setSelectionBoxColor(const Color& value)
{
    boxColor = value;
    rebuild();
}

void SegmentedControl::setTitleColor(const Color& value)
{
    titleColor = value;
    rebuild();
}

void SegmentedControl::setBorderColor(const Color& value)
{
    borderColor = value;
    rebuild();
}

void SegmentedControl::setBorderWidth(double points)
{
    borderWidth = std::max(0.0, points);
    rebuild();
}

void SegmentedControl::setCornerRadius(double points)
{
    cornerRadius = std::max(0.0, points);
    rebuild();
}

void SegmentedControl::setTitleFont(const std::string& name, double size)
{
    fontName = name;
    fontSize = size;
    rebuild();
}

void SegmentedControl::setContentSize(const Size& value)
{
    Node::setContentSize(value);
    rebuild();
}

bool SegmentedControl::touchBegan(Touch&, const TouchEvent&)
{
    // The touch is claimed only when there are segments, so an empty control takes no taps.
    return getNumberOfSegments() > 0;
}

void SegmentedControl::touchEnded(Touch& touch, const TouchEvent&)
{
    // A touch that ends outside the control changes nothing.
    if (!hitTestWithWorldPos(touch.getLocation())) {
        return;
    }
    const int index = segmentAt(convertToNodeSpace(touch.getLocation()));
    if (index == kNoSegment || index == selectedIndex) {
        return;
    }
    selectedIndex = index;
    refresh();
    if (valueChanged) {
        // The handler may remove the control or replace itself, so these copies keep both alive
        // until the call returns.
        const auto keep = sharedAs<SegmentedControl>();
        const auto call = valueChanged;
        call(*this);
    }
}

double SegmentedControl::segmentWidth() const
{
    return titles.empty() ? 0.0 : getContentSize().width / static_cast<double>(titles.size());
}

int SegmentedControl::segmentAt(const Point& local) const
{
    const double width = segmentWidth();
    // A negative x lies left of the control, and no titles gives a width of zero.
    if (width <= 0.0 || local.x < 0.0) {
        return kNoSegment;
    }
    // With 300 points and three titles each segment is 100 wide. An x of 250 gives floor(2.5) = 2.
    // An x of 300 gives 3, which is clamped to the last segment, 2.
    const int index = static_cast<int>(std::floor(local.x / width));
    return std::clamp(index, 0, getNumberOfSegments() - 1);
}

void SegmentedControl::rebuild()
{
    removeAllChildren();
    labels.clear();
    box.reset();
    stripe.reset();
    const Size size = getContentSize();
    // An empty size leaves the control with no children and no box, so no selection is drawn.
    if (size.isEmpty()) {
        return;
    }
    border = WidgetShapes::roundedRectSprite(size, cornerRadius, borderColor);
    addChild(border, 0);
    const Size inner{std::max(1.0, size.width - 2.0 * borderWidth), std::max(1.0, size.height - 2.0 * borderWidth)};
    const double innerRadius = std::max(0.0, cornerRadius - borderWidth);
    background = WidgetShapes::roundedRectSprite(inner, innerRadius, backgroundColor);
    background->setPosition(Point{borderWidth, borderWidth});
    addChild(background, 1);

    const double width = segmentWidth();
    if (width > 0.0) {
        const Size boxSize{std::max(1.0, width - 2.0 * borderWidth), inner.height};
        // The box is as wide as a segment less twice the border. Without a colour of its own it
        // takes the indicator colour.
        box = WidgetShapes::roundedRectSprite(boxSize, innerRadius, boxColor.value_or(indicatorColor));
        box->setOpacity(kBoxOpacity);
        addChild(box, 2);
        stripe = WidgetShapes::roundedRectSprite(Size{boxSize.width, kStripeHeight}, 0.0, indicatorColor);
        addChild(stripe, 3);
    }
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto label = Label::create(titles[i], fontName, fontSize);
        label->setColor(titleColor);
        label->setPosition(Point{width * (static_cast<double>(i) + 0.5), size.height / 2.0});
        // A title wider than its room is shrunk. A 100-point segment leaves 88 points, so a
        // 110-point title is drawn at scale 0.8.
        const double room = width - 2.0 * kTitleMargin;
        const double textWidth = label->getContentSize().width;
        if (textWidth > room && textWidth > 0.0 && room > 0.0) {
            label->setScale(room / textWidth);
        }
        addChild(label, 4);
        labels.push_back(label);
    }
    refresh();
}

void SegmentedControl::refresh()
{
    if (!box) {
        return;
    }
    const bool selected = selectedIndex != kNoSegment;
    box->setVisible(selected);
    stripe->setVisible(selected);
    if (selected) {
        // Segment 1 of 100-point segments with a 2-point border goes at x 102.
        const double x = segmentWidth() * selectedIndex + borderWidth;
        box->setPosition(Point{x, borderWidth});
        stripe->setPosition(Point{x, borderWidth});
    }
}

} // namespace quorvane
