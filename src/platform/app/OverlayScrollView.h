#pragma once
// A vertically scrolling overlay view: its content (the subviews) is moved by
// the content offset, clipped to the view, dragged with a finger or turned by
// the mouse wheel when scrolling is on. A drag that begins on a subview takes
// the touch over from it once it moves. The scroll indicator shows while
// scrolling and when flashed. With paging on it scrolls sideways instead and
// a released drag settles on the nearest whole page. Owned by its superview;
// main thread only.
#include <functional>
#include <memory>

#include "platform/app/OverlayView.h"

namespace quorvane {

class LayerColor;

class OverlayScrollView : public OverlayView {
public:
    // Points scrolled by one step of the wheel.
    static constexpr double kWheelStep = 40.0;
    static constexpr double kIndicatorWidth = 4.0;
    static constexpr double kIndicatorInset = 3.0;
    static constexpr double kIndicatorOpacity = 0.5;
    static constexpr double kIndicatorSeconds = 0.8;
    static constexpr double kScrollAnimationSeconds = 0.3;

    static std::shared_ptr<OverlayScrollView> create(const Rect& frame);
    OverlayScrollView();

    const Size& getScrollContentSize() const { return contentSize; }
    void setScrollContentSize(const Size& size);
    Point getContentOffset() const { return getBounds().origin; }
    // Kept within the content (and the top inset).
    void setContentOffset(const Point& offset, bool animated = false);
    double getContentInsetTop() const { return contentInsetTop; }
    void setContentInsetTop(double inset) { contentInsetTop = inset; }
    bool isScrollEnabled() const { return scrollEnabled; }
    void setScrollEnabled(bool value) { scrollEnabled = value; }
    // Sideways in pages of the view's width (no indicator, no wheel).
    bool isPagingEnabled() const { return pagingEnabled; }
    void setPagingEnabled(bool value);
    // Told after every change of the content offset.
    void setScrollHandler(std::function<void(OverlayScrollView& view)> handler) { scrollHandler = std::move(handler); }
    // Scrolls as little as needed to show the rectangle (bounds coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);
    // Shows the indicator for a moment.
    void flashScrollIndicators();
    int getIndicatorFlashCount() const { return indicatorFlashes; }
    bool isIndicatorShown() const;

    // Whether a drag may take a touch over from a subview: yes, except from
    // the hosted controls (their own drags come first).
    virtual bool touchesShouldCancelInContentView(OverlayView& view);

    // A drag handed over by a subview, or the view's own.
    void dragBegan(const Touch& touch);
    void dragMoved(const Touch& touch);
    void dragEnded(const Touch& touch);
    bool scrollWheel(const Point& worldPoint, double deltaY) override;

protected:
    bool viewTouchBegan(Touch& touch, const TouchEvent& event) override;
    void viewTouchMoved(Touch& touch, const TouchEvent& event) override;
    void viewTouchEnded(Touch& touch, const TouchEvent& event) override;
    void presentationSizeChanged() override;

private:
    Point clamped(const Point& offset) const;
    void applyOffset(const Point& offset);
    void showIndicator();
    void placeIndicator();

    Size contentSize;
    double contentInsetTop = 0.0;
    bool scrollEnabled = true;
    bool pagingEnabled = false;
    std::function<void(OverlayScrollView& view)> scrollHandler;
    Point dragStartOffset;
    std::shared_ptr<LayerColor> indicator;
    int indicatorFlashes = 0;
    std::uint64_t indicatorShows = 0;
};

} // namespace quorvane
