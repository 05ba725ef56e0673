#pragma once
// A window onto a larger container node: it shows (clips to) its own
// rectangle, lets a finger drag the container within its bounds, keeps
// gliding after a flick and slows down, and can snap to whole pages. Tells
// a listener about every change of the offset.
#include <functional>
#include <memory>

#include "platform/engine/Node.h"

namespace quorvane {

class ScrollView : public Node {
public:
    using ScrollListener = std::function<void(ScrollView& view)>;

    // Glide speed kept per second after a flick.
    static constexpr double kDeceleration = 0.15;
    static constexpr double kMinimumSpeed = 5.0;
    static constexpr double kPageSnapSeconds = 0.25;

    static std::shared_ptr<ScrollView> create(const Size& viewSize, std::shared_ptr<Node> container = nullptr);
    ScrollView();

    std::shared_ptr<Node> getContainer() const { return container; }
    void setContainer(std::shared_ptr<Node> node);
    // The container's size (what there is to scroll through).
    void setContentContainerSize(const Size& size);

    // The container's position: 0 at the start, negative as it scrolls on.
    Point getContentOffset() const;
    void setContentOffset(const Point& offset, bool animated = false);
    Point getMinContentOffset() const;
    Point getMaxContentOffset() const { return {}; }

    void setHorizontalScrollEnabled(bool value) { horizontal = value; }
    void setVerticalScrollEnabled(bool value) { vertical = value; }
    // Snap to multiples of the view's size when a drag ends.
    void setPagingEnabled(bool value) { paging = value; }
    // The horizontal page shown (0 first).
    int getCurrentPage() const;
    void setScrollListener(ScrollListener listener) { scrollListener = std::move(listener); }
    bool isDragging() const { return dragging; }

    void onEnter() override;
    void update(double dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToTarget, double parentOpacity,
               const Color& parentColor) override;
    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchMoved(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;
    void touchCancelled(Touch& touch, const TouchEvent& event) override;

private:
    Point clampOffset(const Point& offset) const;
    void moveContainer(const Point& offset);

    std::shared_ptr<Node> container;
    bool horizontal = true;
    bool vertical = true;
    bool paging = false;
    bool dragging = false;
    Point velocity;
    Point lastTouch;
    Point reportedOffset;
    ScrollListener scrollListener;
};

} // namespace quorvane
