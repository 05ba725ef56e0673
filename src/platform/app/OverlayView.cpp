/*
 * Keeps a tree of views built on engine nodes, each with a model state (frame, alpha, scale) and a
 * presented state; only the presented one reaches the node's size, opacity, scale and position.
 * Setters go through changeModel, which defers to OverlayAnimation while it captures and otherwise
 * presents at once. placeNode turns the y-down frame into a y-up node position, and
 * rebuildDecoration redraws background and border when they or the drawn size change. Layout is
 * coalesced onto the main queue, and touches either become a drag of the enclosing scroll view or
 * climb the viewTouch chain of superviews.
 */
#include "platform/app/OverlayView.h"

#include <algorithm>
#include <cmath>

#include "platform/app/OverlayAnimation.h"
#include "platform/app/OverlayScrollView.h"
#include "platform/app/WidgetShapes.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Touch.h"
#include "platform/foundation/MainQueue.h"

namespace quorvane {

namespace {
// Below every subview and every hosted control.
constexpr int kDecorationZ = -1'000'000;
} // namespace

std::shared_ptr<OverlayView> OverlayView::create(const Rect& frame)
{
    auto view = std::make_shared<OverlayView>();
    // The frame goes through setFrame, so the node gets its size and position by the same path as
    // any later change.
    view->setFrame(frame);
    return view;
}

OverlayView::OverlayView()
{
    // A centred anchor matches placeNode, which sets the node's position to the frame's centre,
    // and the transform scale, which works about the centre.
    setAnchorPoint(Point{0.5, 0.5});
    setUserInteractionEnabled(true);
}

OverlayView::~OverlayView() = default;

// --- hierarchy ---

void OverlayView::addSubview(std::shared_ptr<OverlayView> view)
{
    // Appending is insertion at the end, so it gets the same reparenting and reordering.
    insertSubview(std::move(view), subviews.size());
}

void OverlayView::insertSubview(std::shared_ptr<OverlayView> view, std::size_t index)
{
    // A null view or the view itself is ignored, since a view cannot be its own subview.
    if (!view || view.get() == this) {
        return;
    }
    // Detaching first means re-adding a view already here moves it rather than listing it twice;
    // the index is clamped afterwards because the removal may have shortened this list.
    view->removeFromSuperview();
    index = std::min(index, subviews.size());
    subviews.insert(subviews.begin() + static_cast<std::ptrdiff_t>(index), view);
    // The z given here is provisional: the loop below sets every subview's z to its index, from 0
    // upward, which keeps them all above the decoration at kDecorationZ.
    addChild(view, 0);
    // Drawing order follows the subviews' order.
    for (std::size_t i = 0; i < subviews.size(); ++i) {
        reorderChild(subviews[i].get(), static_cast<int>(i));
    }
    // Placed only now, since placeNode reads the superview's height and bounds origin.
    view->placeNode();
}

void OverlayView::removeFromSuperview()
{
    // With no OverlayView parent the view may still hang under a plain engine node, such as the
    // window holding the root, so it is only detached from the node tree.
    OverlayView* superview = getSuperview();
    if (superview == nullptr) {
        if (getParent() != nullptr) {
            removeFromParentAndCleanup(true);
        }
        return;
    }
    // The local shared_ptr keeps this view alive while it is erased from the superview's list,
    // which may hold the last owning reference.
    const auto keep = sharedAs<OverlayView>();
    std::erase(superview->subviews, keep);
    removeFromParentAndCleanup(true);
}

void OverlayView::bringSubviewToFront(OverlayView& view)
{
    // Matched by address; a view that is not a direct subview is ignored.
    const auto found =
        std::find_if(subviews.begin(), subviews.end(), [&view](const auto& v) { return v.get() == &view; });
    if (found == subviews.end()) {
        return;
    }
    // Copied before erasing so the view survives the erase; the reorder then gives it the highest
    // z among the subviews.
    auto keep = *found;
    subviews.erase(found);
    subviews.push_back(keep);
    for (std::size_t i = 0; i < subviews.size(); ++i) {
        reorderChild(subviews[i].get(), static_cast<int>(i));
    }
}

OverlayView* OverlayView::getSuperview() const
{
    // Null when there is no parent or the parent is a plain engine node.
    return dynamic_cast<OverlayView*>(getParent());
}

// Depth-first preorder: this view is checked before its subviews, and earlier subviews before
// later ones.
OverlayView* OverlayView::viewWithTag(std::int64_t wanted)
{
    if (getTag() == wanted) {
        return this;
    }
    for (const auto& view : subviews) {
        if (OverlayView* found = view->viewWithTag(wanted)) {
            return found;
        }
    }
    return nullptr;
}

// --- geometry ---

void OverlayView::setFrame(const Rect& frame)
{
    State state = model;
    state.frame = frame;
    // Measured against the old model frame, before changeModel overwrites it.
    const double widthChange = frame.size.width - model.frame.size.width;
    const bool resized = !(frame.size == model.frame.size);
    changeModel(state);
    // Only width is passed on: an autoresizing subview gains or loses the same width, keeping its
    // origin, floored at zero; e.g. a parent growing from 100 to 140 points makes an 80-point
    // child 120. Each child's setFrame recurses into its own autoresizing subviews.
    if (widthChange != 0.0) {
        for (const auto& view : subviews) {
            if (view->autoresizesWidth) {
                Rect inner = view->getFrame();
                inner.size.width = std::max(0.0, inner.size.width + widthChange);
                view->setFrame(inner);
            }
        }
    }
    // A move without a size change asks for no layout.
    if (resized) {
        setNeedsLayout();
    }
    // Observers may remove themselves (or others) while called.
    const auto observers = frameObservers;
    for (const auto& [token, observer] : observers) {
        if (frameObservers.count(token) != 0) {
            observer(*this);
        }
    }
}

void OverlayView::setBoundsOrigin(const Point& origin)
{
    // The bounds origin is not animated; it only shifts the subviews' node positions, which is how
    // scrolled content moves.
    boundsOrigin = origin;
    for (const auto& view : subviews) {
        view->placeNode();
    }
}

void OverlayView::setCenter(const Point& center)
{
    Rect frame = model.frame;
    // Keeps the current size; e.g. centre (50, 40) with size 20x10 gives origin (40, 35).
    frame.origin = Point{center.x - frame.size.width / 2.0, center.y - frame.size.height / 2.0};
    setFrame(frame);
}

void OverlayView::setTransformScale(double scale)
{
    State state = model;
    state.scale = scale;
    changeModel(state);
}

Rect OverlayView::convertRect(const Rect& rect, const OverlayView* view) const
{
    // Both sides to the root's coordinates, then back down.
    auto toRoot = [](const OverlayView* from, Point point) {
        for (const OverlayView* v = from; v != nullptr; v = v->getSuperview()) {
            point = point - v->boundsOrigin + v->model.frame.origin;
        }
        return point;
    };
    Point point = toRoot(this, rect.origin);
    if (view != nullptr) {
        // The mapping is a pure offset, so subtracting where the target's bounds point (0, 0)
        // lands puts the point in the target's bounds.
        point = point - toRoot(view, Point{});
    }
    return Rect{point, rect.size};
}

// --- appearance ---

void OverlayView::setAlpha(double alpha)
{
    State state = model;
    // Clamped so animations and touch checks see a value in 0..1.
    state.alpha = std::clamp(alpha, 0.0, 1.0);
    changeModel(state);
}

void OverlayView::setHidden(bool value)
{
    // The flag is kept for touchAllowedAt; the node's visibility stops drawing, and visit skips an
    // invisible view together with its subviews.
    hidden = value;
    setVisible(!value);
}

void OverlayView::setBackgroundColor(std::optional<Color> color)
{
    backgroundColor = color;
    // Marking dirty forces a rebuild at the current size; without it the size check in
    // rebuildDecoration would skip the new colour.
    decorationDirty = true;
    rebuildDecoration();
}

void OverlayView::setCornerRadius(double radius)
{
    // Negative radii and widths count as zero.
    cornerRadius = std::max(0.0, radius);
    decorationDirty = true;
    rebuildDecoration();
}

void OverlayView::setBorderWidth(double width)
{
    borderWidth = std::max(0.0, width);
    decorationDirty = true;
    rebuildDecoration();
}

void OverlayView::setBorderColor(const Color& color)
{
    borderColor = color;
    decorationDirty = true;
    rebuildDecoration();
}

// --- layout ---

void OverlayView::setNeedsLayout()
{
    // Several requests before the queued block runs lead to one layout pass; the weak pointer lets
    // a view destroyed meanwhile be skipped.
    needsLayout = true;
    if (layoutQueued) {
        return;
    }
    layoutQueued = true;
    const std::weak_ptr<OverlayView> weak = weakAs<OverlayView>();
    MainQueue::getSharedInstance().async([weak] {
        if (auto view = weak.lock()) {
            // Cleared before laying out, so a setNeedsLayout from inside layoutSubviews queues
            // another pass instead of being lost.
            view->layoutQueued = false;
            view->layoutIfNeeded();
        }
    });
}

void OverlayView::layoutIfNeeded()
{
    if (needsLayout) {
        needsLayout = false;
        layoutSubviews();
    }
    // A copy, because layoutSubviews here or in a child may add or remove subviews during the
    // walk; every subview is visited whether or not this view needed layout.
    const auto views = subviews;
    for (const auto& view : views) {
        view->layoutIfNeeded();
    }
}

Size OverlayView::sizeThatFits(const Size&) const
{
    return model.frame.size;
}

// --- observers ---

OverlayView::ObserverToken OverlayView::addFrameObserver(FrameObserver observer)
{
    // Tokens count up from 1, so each one names a single observer of this view.
    const ObserverToken token = nextObserverToken++;
    frameObservers.emplace(token, std::move(observer));
    return token;
}

void OverlayView::removeFrameObserver(ObserverToken token)
{
    // An unknown token is ignored.
    frameObservers.erase(token);
}

// --- presentation ---

void OverlayView::changeModel(const State& state)
{
    // While an animation captures, willChange is called before the model changes and the node
    // keeps drawing the old presented state; moving the presentation is left to OverlayAnimation.
    if (OverlayAnimation::isCapturing()) {
        OverlayAnimation::willChange(*this);
        model = state;
        return;
    }
    model = state;
    // Outside a capture a running animation of this view is stopped and the new value is drawn at
    // once.
    OverlayAnimation::stopAnimating(*this);
    setPresentation(model);
}

void OverlayView::setPresentation(const State& state)
{
    // Compared with the previous presented state, so presentationSizeChanged runs only when the
    // drawn size really changes, not on each alpha step.
    const bool resized = !(state.frame.size == presented.frame.size);
    presented = state;
    applyPresentation();
    if (resized) {
        presentationSizeChanged();
    }
}

void OverlayView::applyPresentation()
{
    Node::setContentSize(presented.frame.size);
    setOpacity(presented.alpha);
    Node::setScale(presented.scale);
    placeNode();
    // Subviews are re-placed because placeNode flips their frames against this view's height,
    // which may just have changed.
    for (const auto& view : subviews) {
        view->placeNode();
    }
    rebuildDecoration();
}

void OverlayView::placeNode()
{
    // Engine positions grow upward from the parent's bottom, so the frame's centre is flipped
    // against the parent height after subtracting the superview's bounds origin; e.g. a 40x30
    // frame at (10, 20) in a 100-point-high superview gets position (30, 65). With no parent the
    // height is 0.
    double parentHeight = 0.0;
    Point parentOrigin;
    if (const OverlayView* superview = getSuperview()) {
        parentHeight = superview->presented.frame.size.height;
        parentOrigin = superview->boundsOrigin;
    } else if (const Node* parent = getParent()) {
        parentHeight = parent->getContentSize().height;
    }
    const Point centre = presented.frame.getCenter() - parentOrigin;
    setPosition(Point{centre.x, parentHeight - centre.y});
}

void OverlayView::rebuildDecoration()
{
    const Size size = presented.frame.size;
    // Nothing to do when no property changed and the drawn size is the same; otherwise the old
    // nodes are discarded and built again.
    if (!decorationDirty && size == decorationSize) {
        return;
    }
    decorationDirty = false;
    decorationSize = size;
    if (decoration) {
        decoration->removeFromParentAndCleanup(true);
        decoration.reset();
    }
    const bool border = borderWidth > 0.0;
    // Without background and border, or at zero size, the view stays undecorated.
    if ((!backgroundColor && !border) || size.width <= 0.0 || size.height <= 0.0) {
        return;
    }
    if (cornerRadius <= 0.0 && !border) {
        // A plain square background is one colour layer, drawn opaque with the colour's alpha
        // moved to the node's opacity.
        auto fill = LayerColor::create(backgroundColor->withAlpha(1.0), size);
        fill->setOpacity(backgroundColor->a);
        decoration = fill;
    } else {
        // Otherwise the border is a full rounded rectangle in the border colour and the background
        // a smaller one on top (z 1), inset by the border width so only a ring of border shows;
        // e.g. 100x40 with border 2 and radius 10 gives a 96x36 fill of radius 8 at (2, 2). Inner
        // sizes are at least 1 point.
        decoration = Node::create();
        if (border) {
            decoration->addChild(WidgetShapes::roundedRectSprite(size, cornerRadius, borderColor), 0);
        }
        if (backgroundColor) {
            const double inset = border ? borderWidth : 0.0;
            const Size inner{std::max(1.0, size.width - 2.0 * inset), std::max(1.0, size.height - 2.0 * inset)};
            auto fill = WidgetShapes::roundedRectSprite(inner, std::max(0.0, cornerRadius - inset),
                                                        backgroundColor->withAlpha(1.0));
            fill->setOpacity(backgroundColor->a);
            fill->setPosition(Point{inset, inset});
            decoration->addChild(fill, 1);
        }
    }
    addChild(decoration, kDecorationZ);
}

void OverlayView::visit(Renderer& renderer, const AffineTransform& parentToTarget, double parentOpacity,
                        const Color& parentColor)
{
    // A hidden view draws neither itself nor its subviews.
    if (!isVisible()) {
        return;
    }
    if (!clipsToBounds) {
        Node::visit(renderer, parentToTarget, parentOpacity, parentColor);
        return;
    }
    // Clips to the node's own content rectangle, carried into the target space by the node's
    // transform, so decoration and subviews are cut at the view's edges.
    renderer.pushClip(Rect{Point{}, getContentSize()}, nodeToParentTransform().then(parentToTarget));
    Node::visit(renderer, parentToTarget, parentOpacity, parentColor);
    renderer.popClip();
}

// --- touches ---

bool OverlayView::touchAllowedAt(const Point& worldPoint) const
{
    // Walks up the OverlayView ancestors, stopping at the first plain engine node; any with
    // interaction off, hidden, or at or below kMinimumTouchAlpha refuses the touch, and the point
    // must lie in this view and in every clipping ancestor. Model alpha is used, so a view fading
    // out refuses touches from the start of the fade.
    for (const Node* node = this; node != nullptr; node = node->getParent()) {
        const auto* view = dynamic_cast<const OverlayView*>(node);
        if (view == nullptr) {
            break;
        }
        if (!view->isUserInteractionEnabled() || view->hidden || view->model.alpha <= kMinimumTouchAlpha) {
            return false;
        }
        if ((view == this || view->clipsToBounds)
            && !Rect{Point{}, view->getContentSize()}.containsPoint(view->convertToNodeSpace(worldPoint))) {
            return false;
        }
    }
    return true;
}

bool OverlayView::hitTestWithWorldPos(const Point& worldPoint) const
{
    // A view that passes touches through, like the overlay root, takes no touch of its own.
    return !passesTouchesThrough && touchAllowedAt(worldPoint);
}

OverlayScrollView* OverlayView::enclosingScrollView() const
{
    // Starts at the superview, so a scroll view gets the scroll view around it, not itself.
    for (OverlayView* view = getSuperview(); view != nullptr; view = view->getSuperview()) {
        if (auto* scroll = dynamic_cast<OverlayScrollView*>(view)) {
            return scroll;
        }
    }
    return nullptr;
}

bool OverlayView::touchBegan(Touch& touch, const TouchEvent& event)
{
    // Each new touch starts with no drag, so a scroll view from an earlier touch gets none of this
    // one.
    draggingScroll.reset();
    return viewTouchBegan(touch, event);
}

void OverlayView::touchMoved(Touch& touch, const TouchEvent& event)
{
    // Once a drag has started, every move goes to the scroll view and the view's own handlers see
    // no more of this touch.
    if (auto scroll = draggingScroll.lock()) {
        scroll->dragMoved(touch);
        return;
    }
    OverlayScrollView* scroll = enclosingScrollView();
    // Distance from where the touch began; e.g. a move of (6, 8) is exactly 10 and stays a touch,
    // while (6, 9) is about 10.8 and, if scrolling is on and the scroll view agrees, becomes a
    // drag.
    const Point moved = touch.getLocation() - touch.getStartLocation();
    if (scroll != nullptr && scroll->isScrollEnabled() && std::hypot(moved.x, moved.y) > kDragThreshold
        && scroll->touchesShouldCancelInContentView(*this)) {
        // The finger scrolls now: what it began on is let go.
        viewTouchCancelled(touch, event);
        draggingScroll = scroll->weakAs<OverlayScrollView>();
        // dragBegan and dragMoved both run now, so the move that crossed the threshold already
        // scrolls.
        scroll->dragBegan(touch);
        scroll->dragMoved(touch);
        return;
    }
    viewTouchMoved(touch, event);
}

void OverlayView::touchEnded(Touch& touch, const TouchEvent& event)
{
    // A dragged touch ends as a drag; the view's own end handler is not called, since the view was
    // cancelled when the drag began.
    if (auto scroll = draggingScroll.lock()) {
        draggingScroll.reset();
        scroll->dragEnded(touch);
        return;
    }
    viewTouchEnded(touch, event);
}

void OverlayView::touchCancelled(Touch& touch, const TouchEvent& event)
{
    // As in touchEnded, a cancelled drag still finishes through dragEnded.
    if (auto scroll = draggingScroll.lock()) {
        draggingScroll.reset();
        scroll->dragEnded(touch);
        return;
    }
    viewTouchCancelled(touch, event);
}

// A plain view hands its touches up to its superview (the responder chain),
// so a button's pictures and labels do not keep taps from the button.
bool OverlayView::viewTouchBegan(Touch& touch, const TouchEvent& event)
{
    // Climbs until a superview passes touches through or there is none, then claims the touch by
    // returning true; an override anywhere on the way decides instead.
    OverlayView* superview = getSuperview();
    return superview != nullptr && !superview->passesTouchesThrough ? superview->viewTouchBegan(touch, event) : true;
}

void OverlayView::viewTouchMoved(Touch& touch, const TouchEvent& event)
{
    // Moves, ends and cancels follow the same chain as viewTouchBegan, stopping below a view that
    // passes touches through.
    if (OverlayView* superview = getSuperview(); superview != nullptr && !superview->passesTouchesThrough) {
        superview->viewTouchMoved(touch, event);
    }
}

void OverlayView::viewTouchEnded(Touch& touch, const TouchEvent& event)
{
    if (OverlayView* superview = getSuperview(); superview != nullptr && !superview->passesTouchesThrough) {
        superview->viewTouchEnded(touch, event);
    }
}

void OverlayView::viewTouchCancelled(Touch& touch, const TouchEvent& event)
{
    if (OverlayView* superview = getSuperview(); superview != nullptr && !superview->passesTouchesThrough) {
        superview->viewTouchCancelled(touch, event);
    }
}

} // namespace quorvane
