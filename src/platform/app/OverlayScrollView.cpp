/*
 * Scrolls by moving the view's bounds origin, which shifts every subview, after clamped bounds
 * each requested offset. Drags compute the offset from where the touch started, the wheel moves it
 * in steps, and paging snaps it on release. Each applied change repositions the indicator and
 * tells the scroll handler. The indicator is a colour layer made on first use, which a run-loop
 * callback hides again after kIndicatorSeconds.
 */
#include "platform/app/OverlayScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/app/OverlayControlHost.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/Touch.h"

namespace quorvane {

namespace {
constexpr int kIndicatorZ = 1'000'000;
} // namespace

std::shared_ptr<OverlayScrollView> OverlayScrollView::create(const Rect& frame)
{
    auto view = std::make_shared<OverlayScrollView>();
    view->setFrame(frame);
    return view;
}

OverlayScrollView::OverlayScrollView()
{
    setClipsToBounds(true);
}

void OverlayScrollView::setScrollContentSize(const Size& size)
{
    contentSize = size;
    applyOffset(clamped(getContentOffset()));
}

void OverlayScrollView::setContentOffset(const Point& offset, bool)
{
    // Scrolling is short: an animated scroll lands at once here.
    applyOffset(clamped(offset));
}

void OverlayScrollView::setPagingEnabled(bool value)
{
    pagingEnabled = value;
    applyOffset(clamped(getContentOffset()));
}

Point OverlayScrollView::clamped(const Point& offset) const
{
    // Content height 500, frame height 200 and top inset 20 give y from -20 to 300; content
    // shorter than the frame gives -20 to 0. The outer max keeps the upper bound at or above the
    // lower, as std::clamp requires.
    if (pagingEnabled) {
        const double maxX = std::max(0.0, contentSize.width - getFrame().size.width);
        return Point{std::clamp(offset.x, 0.0, maxX), 0.0};
    }
    const double maxY = std::max(0.0, contentSize.height - getFrame().size.height);
    return Point{0.0, std::clamp(offset.y, -contentInsetTop, std::max(-contentInsetTop, maxY))};
}

void OverlayScrollView::applyOffset(const Point& offset)
{
    // Unchanged offsets return early, so the handler is told only of real moves.
    if (offset == getContentOffset()) {
        return;
    }
    setBoundsOrigin(offset);
    placeIndicator();
    setNeedsLayout();
    if (scrollHandler) {
        const auto keep = sharedAs<OverlayScrollView>();
        const auto handler = scrollHandler;
        handler(*this);
    }
}

void OverlayScrollView::scrollRectToVisible(const Rect& rect, bool animated)
{
    const Rect visible = getBounds();
    Point offset = visible.origin;
    // The bottom edge is checked first and the top last, so a rectangle taller than the view shows
    // its top: visible 0 to 200 and rect 50 to 400 end at offset 50.
    if (rect.getMaxY() > visible.getMaxY()) {
        offset.y = rect.getMaxY() - visible.size.height;
    }
    if (rect.getMinY() < offset.y) {
        offset.y = rect.getMinY();
    }
    setContentOffset(offset, animated);
}

void OverlayScrollView::flashScrollIndicators()
{
    ++indicatorFlashes;
    showIndicator();
}

bool OverlayScrollView::isIndicatorShown() const
{
    return indicator && indicator->isVisible();
}

void OverlayScrollView::showIndicator()
{
    if (!indicator) {
        indicator = LayerColor::create(Color::black());
        indicator->setOpacity(kIndicatorOpacity);
        addChild(indicator, kIndicatorZ);
    }
    indicator->setVisible(true);
    placeIndicator();
    // Each show bumps the counter, so only the hide scheduled by the latest show takes effect, and
    // continued scrolling keeps the indicator visible.
    const std::uint64_t show = ++indicatorShows;
    const std::weak_ptr<OverlayScrollView> weak = weakAs<OverlayScrollView>();
    RunLoop::getSharedInstance().performSelectorAfterDelay(
        weak,
        [weak, show] {
            auto self = weak.lock();
            if (self && self->indicatorShows == show && self->indicator) {
                self->indicator->setVisible(false);
            }
        },
        kIndicatorSeconds);
}

void OverlayScrollView::placeIndicator()
{
    if (!indicator) {
        return;
    }
    const Size view = getFrame().size;
    // View height 200, content 800 and offset 300 give length 50 and top 75; the layer is 44 tall
    // at y 78, so its top edge sits 78 below the view's top.
    const double content = std::max(contentSize.height, view.height);
    const double length = content > 0.0 ? view.height * view.height / content : 0.0;
    const double top = content > 0.0 ? getContentOffset().y * view.height / content : 0.0;
    indicator->setContentSize(Size{kIndicatorWidth, std::max(0.0, length - 2.0 * kIndicatorInset)});
    // Engine y runs up from the bottom of the view.
    indicator->setPosition(
        Point{view.width - kIndicatorWidth - kIndicatorInset, view.height - top - length + kIndicatorInset});
}

bool OverlayScrollView::touchesShouldCancelInContentView(OverlayView& view)
{
    // Also false for subclasses of the host, such as OverlayLinkLabel.
    return dynamic_cast<OverlayControlHost*>(&view) == nullptr;
}

void OverlayScrollView::dragBegan(const Touch&)
{
    // Offsets during the drag come from this start and the touch's start point, not from step to
    // step.
    dragStartOffset = getContentOffset();
    if (!pagingEnabled) {
        showIndicator();
    }
}

void OverlayScrollView::dragMoved(const Touch& touch)
{
    if (!scrollEnabled) {
        return;
    }
    if (pagingEnabled) {
        // A finger moving left shows the pages to the right.
        const double movedX = touch.getStartLocation().x - touch.getLocation().x;
        applyOffset(clamped(Point{dragStartOffset.x + movedX, 0.0}));
        return;
    }
    // A finger moving up (engine y grows) shows content further down.
    const double moved = touch.getLocation().y - touch.getStartLocation().y;
    applyOffset(clamped(Point{0.0, dragStartOffset.y + moved}));
    showIndicator();
}

void OverlayScrollView::dragEnded(const Touch&)
{
    const double width = getFrame().size.width;
    if (!pagingEnabled || !scrollEnabled || width <= 0.0) {
        return;
    }
    // Rounds to the nearest page: width 320 and offset 500 settle at 640, which is then clamped to
    // the content.
    applyOffset(clamped(Point{std::round(getContentOffset().x / width) * width, 0.0}));
}

bool OverlayScrollView::scrollWheel(const Point& worldPoint, double deltaY)
{
    // Reports the wheel as not taken when scrolling is off, paging is on, or the point is outside
    // the view.
    if (!scrollEnabled || pagingEnabled || !hitTestWithWorldPos(worldPoint)) {
        return false;
    }
    // Wheel up (positive) shows content further up.
    applyOffset(clamped(Point{0.0, getContentOffset().y - deltaY * kWheelStep}));
    showIndicator();
    return true;
}

bool OverlayScrollView::viewTouchBegan(Touch& touch, const TouchEvent&)
{
    dragBegan(touch);
    return true;
}

void OverlayScrollView::viewTouchMoved(Touch& touch, const TouchEvent&)
{
    dragMoved(touch);
}

void OverlayScrollView::viewTouchEnded(Touch& touch, const TouchEvent&)
{
    dragEnded(touch);
}

void OverlayScrollView::presentationSizeChanged()
{
    placeIndicator();
}

} // namespace quorvane
