/*
 * Scrolls a child container inside a clipped view by moving the container's position. On each
 * enabled axis that position stays between getMinContentOffset() and zero. Touches drag the
 * container directly and set a velocity; update() then glides it with decay. touchEnded() may
 * start an eased snap to the nearest page. Offset changes go through moveContainer() or the snap
 * action, and update() reports the action's moves, so the listener hears both.
 */
#include "platform/engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Renderer.h"
#include "platform/engine/Touch.h"
#include "platform/engine/actions/ActionEase.h"
#include "platform/engine/actions/MoveTo.h"

namespace quorvane {

namespace {
// Tag of the snap action, so a new drag or offset request can stop it.
constexpr std::int64_t kSnapActionTag = 0x5C7011;
} // namespace

std::shared_ptr<ScrollView> ScrollView::create(const Size& viewSize, std::shared_ptr<Node> container)
{
    auto view = std::make_shared<ScrollView>();
    view->setContentSize(viewSize);
    view->setContainer(container ? std::move(container) : Node::create());
    return view;
}

ScrollView::ScrollView()
{
    setUserInteractionEnabled(true);
}

// Detaches the old container. The new one is anchored at its origin and placed at offset zero.
void ScrollView::setContainer(std::shared_ptr<Node> node)
{
    if (container) {
        container->removeFromParent();
    }
    container = std::move(node);
    if (container) {
        container->setAnchorPoint(Point{});
        container->setPosition(Point{});
        addChild(container);
    }
}

void ScrollView::setContentContainerSize(const Size& size)
{
    if (container) {
        container->setContentSize(size);
        moveContainer(getContentOffset());
    }
}

Point ScrollView::getContentOffset() const
{
    return container ? container->getPosition() : Point{};
}

// Uses the container's scaled size. Example: a 300 wide view over 900 wide content lets x go down
// to -600. Content smaller than the view gives 0, so that axis cannot scroll.
Point ScrollView::getMinContentOffset() const
{
    if (!container) {
        return {};
    }
    const Size view = getContentSize();
    const Size content{container->getContentSize().width * container->getScaleX(),
                       container->getContentSize().height * container->getScaleY()};
    return {std::min(0.0, view.width - content.width), std::min(0.0, view.height - content.height)};
}

// A disabled axis keeps its current position, whatever `offset` asks for.
Point ScrollView::clampOffset(const Point& offset) const
{
    const Point low = getMinContentOffset();
    return {horizontal ? std::clamp(offset.x, low.x, 0.0) : getContentOffset().x,
            vertical ? std::clamp(offset.y, low.y, 0.0) : getContentOffset().y};
}

void ScrollView::moveContainer(const Point& offset)
{
    if (!container) {
        return;
    }
    const Point clamped = clampOffset(offset);
    // The listener is not called when clamping leaves the position unchanged, as when dragging
    // past an edge.
    if (clamped == container->getPosition()) {
        return;
    }
    container->setPosition(clamped);
    // Recorded so update() does not report this move a second time.
    reportedOffset = clamped;
    if (scrollListener) {
        scrollListener(*this);
    }
}

void ScrollView::setContentOffset(const Point& offset, bool animated)
{
    if (!container) {
        return;
    }
    container->stopActionByTag(kSnapActionTag);
    velocity = Point{};
    if (!animated) {
        moveContainer(offset);
        return;
    }
    auto snap = ActionEase::create(MoveTo::create(kPageSnapSeconds, clampOffset(offset)), EaseCurve::SineOut);
    snap->setTag(kSnapActionTag);
    container->runAction(snap);
}

int ScrollView::getCurrentPage() const
{
    const double width = getContentSize().width;
    // Rounds to the nearest page: with width 320, offset -500 gives page 2.
    return width > 0.0 ? static_cast<int>(std::lround(-getContentOffset().x / width)) : 0;
}

void ScrollView::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

void ScrollView::update(double dt)
{
    // A page snap moves the container by an action: report it as it goes.
    if (container && container->getPosition() != reportedOffset) {
        reportedOffset = container->getPosition();
        if (scrollListener) {
            scrollListener(*this);
        }
    }
    if (dragging || (velocity.x == 0.0 && velocity.y == 0.0)) {
        return;
    }
    moveContainer(getContentOffset() + velocity * dt);
    // Decay is per second: speed times 0.15 to the power dt, so 15 percent remains after one
    // second at any frame rate.
    velocity = velocity * std::pow(kDeceleration, dt);
    if (velocity.length() < kMinimumSpeed) {
        velocity = Point{};
    }
    // A glide into an edge ends there.
    const Point offset = getContentOffset();
    const Point low = getMinContentOffset();
    if (offset.x <= low.x || offset.x >= 0.0) {
        velocity.x = 0.0;
    }
    if (offset.y <= low.y || offset.y >= 0.0) {
        velocity.y = 0.0;
    }
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToTarget, double parentOpacity,
                       const Color& parentColor)
{
    if (!isVisible()) {
        return;
    }
    // Clips children to the view's own rectangle, transformed as the node is.
    renderer.pushClip(Rect{Point{}, getContentSize()}, nodeToParentTransform().then(parentToTarget));
    Node::visit(renderer, parentToTarget, parentOpacity, parentColor);
    renderer.popClip();
}

bool ScrollView::touchBegan(Touch& touch, const TouchEvent&)
{
    if (!container) {
        return false;
    }
    // A touch stops a running snap and any glide, so the finger takes over where the content is.
    container->stopActionByTag(kSnapActionTag);
    dragging = true;
    velocity = Point{};
    // Kept in the touch's own coordinates and converted on each move.
    lastTouch = touch.getLocation();
    return true;
}

void ScrollView::touchMoved(Touch& touch, const TouchEvent&)
{
    if (!dragging) {
        return;
    }
    // Moves are measured in this view's space, so a scaled view scrolls with the finger.
    const Point now = convertToNodeSpace(touch.getLocation());
    const Point before = convertToNodeSpace(lastTouch);
    lastTouch = touch.getLocation();
    const Point delta{horizontal ? now.x - before.x : 0.0, vertical ? now.y - before.y : 0.0};
    moveContainer(getContentOffset() + delta);
    // Assumes each move took a thirtieth of a second: a 4 point move gives 120 points per second.
    const double frame = 1.0 / 30.0;
    velocity = delta / frame;
}

void ScrollView::touchEnded(Touch&, const TouchEvent&)
{
    dragging = false;
    if (!paging) {
        return;
    }
    // With paging the glide is dropped and the offset rounds to a multiple of the view size. x is
    // rounded whenever the width is positive; y only when vertical scrolling is on.
    velocity = Point{};
    const Size view = getContentSize();
    const Point offset = getContentOffset();
    const Point page{view.width > 0.0 ? std::round(offset.x / view.width) * view.width : offset.x,
                     view.height > 0.0 && vertical ? std::round(offset.y / view.height) * view.height : offset.y};
    setContentOffset(page, true);
}

// A cancelled touch ends like a lifted one, including the page snap.
void ScrollView::touchCancelled(Touch& touch, const TouchEvent& event)
{
    touchEnded(touch, event);
}

} // namespace quorvane
