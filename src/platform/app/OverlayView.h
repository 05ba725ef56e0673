#pragma once
// A retained view laid over the engine's picture, as the platform's own views
// are over its game view: a frame in view points from the top-left corner of
// its superview's bounds, a bounds origin (the scroll offset), alpha, hidden,
// a background with corner radius and border, clipping and touch handling
// that stops at views with interaction off. Views are engine nodes placed
// from their frames, so they draw in the engine's window. Model values
// change at once; OverlayAnimation moves the drawn (presentation) values to
// them over time. Frame observers stand in for key-value observation. A
// superview owns its subviews; main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Node.h"
#include "platform/engine/Rect.h"

namespace quorvane {

class OverlayScrollView;

class OverlayView : public Node {
public:
    using FrameObserver = std::function<void(OverlayView& view)>;
    using ObserverToken = std::uint64_t;

    // The values an animation moves.
    struct State {
        Rect frame;
        double alpha = 1.0;
        double scale = 1.0;
        bool operator==(const State& other) const
        {
            return frame.origin == other.frame.origin && frame.size == other.frame.size && alpha == other.alpha
                && scale == other.scale;
        }
    };

    // A touch moving this far from its start becomes a drag of the enclosing scroll view.
    static constexpr double kDragThreshold = 10.0;
    // Views at or below this alpha take no touches.
    static constexpr double kMinimumTouchAlpha = 0.01;

    static std::shared_ptr<OverlayView> create(const Rect& frame = Rect{});
    OverlayView();
    ~OverlayView() override;

    // --- hierarchy ---
    void addSubview(std::shared_ptr<OverlayView> view);
    // At `index` among the subviews (drawn below the later ones).
    void insertSubview(std::shared_ptr<OverlayView> view, std::size_t index);
    void removeFromSuperview();
    void bringSubviewToFront(OverlayView& view);
    OverlayView* getSuperview() const;
    const std::vector<std::shared_ptr<OverlayView>>& getSubviews() const { return subviews; }
    // This view or the first descendant, depth first, with the tag.
    OverlayView* viewWithTag(std::int64_t tag);

    // --- geometry (view points, y down) ---
    const Rect& getFrame() const { return model.frame; }
    void setFrame(const Rect& frame);
    // Origin: the bounds origin (scroll offset); size: the frame's.
    Rect getBounds() const { return Rect{boundsOrigin, model.frame.size}; }
    void setBoundsOrigin(const Point& origin);
    Point getCenter() const { return model.frame.getCenter(); }
    void setCenter(const Point& center);
    // The scale of the view's transform, about its centre.
    double getTransformScale() const { return model.scale; }
    void setTransformScale(double scale);
    // The subview keeps its margins as this view's width changes.
    bool getAutoresizesWidth() const { return autoresizesWidth; }
    void setAutoresizesWidth(bool value) { autoresizesWidth = value; }
    // A rectangle of this view's bounds in another view's bounds (nullptr: the root's).
    Rect convertRect(const Rect& rect, const OverlayView* view) const;

    // --- appearance ---
    double getAlpha() const { return model.alpha; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden; }
    void setHidden(bool value);
    const std::optional<Color>& getBackgroundColor() const { return backgroundColor; }
    void setBackgroundColor(std::optional<Color> color);
    double getCornerRadius() const { return cornerRadius; }
    void setCornerRadius(double radius);
    double getBorderWidth() const { return borderWidth; }
    void setBorderWidth(double width);
    void setBorderColor(const Color& color);
    bool getClipsToBounds() const { return clipsToBounds; }
    void setClipsToBounds(bool value) { clipsToBounds = value; }

    // --- what is drawn now (differs from the model while animating) ---
    const State& getPresentation() const { return presented; }
    const State& getModel() const { return model; }

    // --- layout ---
    // Lays out on the next run-loop turn (or at layoutIfNeeded).
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    // The size the view would like within `size`; here the view's own size.
    virtual Size sizeThatFits(const Size& size) const;

    // --- observers ---
    // Called after every change of the frame.
    ObserverToken addFrameObserver(FrameObserver observer);
    void removeFrameObserver(ObserverToken token);

    // --- touches ---
    // The root passes touches that hit no view to the scene below.
    void setPassesTouchesThrough(bool value) { passesTouchesThrough = value; }
    bool hitTestWithWorldPos(const Point& worldPoint) const override;
    bool touchBegan(Touch& touch, const TouchEvent& event) final;
    void touchMoved(Touch& touch, const TouchEvent& event) final;
    void touchEnded(Touch& touch, const TouchEvent& event) final;
    void touchCancelled(Touch& touch, const TouchEvent& event) final;

    void visit(Renderer& renderer, const AffineTransform& parentToTarget, double parentOpacity,
               const Color& parentColor) override;

    // Draws the presentation values (the animation's step).
    void setPresentation(const State& state);

protected:
    // Touch handling of the view itself; a plain view hands it to its superview
    // and takes the touch (so nothing behind it gets it).
    virtual bool viewTouchBegan(Touch& touch, const TouchEvent& event);
    virtual void viewTouchMoved(Touch& touch, const TouchEvent& event);
    virtual void viewTouchEnded(Touch& touch, const TouchEvent& event);
    virtual void viewTouchCancelled(Touch& touch, const TouchEvent& event);
    // The drawn size changed: subclasses place their engine parts.
    virtual void presentationSizeChanged() {}
    // The nearest scroll view above this one.
    OverlayScrollView* enclosingScrollView() const;

private:
    void changeModel(const State& state);
    void applyPresentation();
    void placeNode();
    void rebuildDecoration();
    bool touchAllowedAt(const Point& worldPoint) const;

    State model;
    State presented;
    Point boundsOrigin;
    bool hidden = false;
    bool autoresizesWidth = false;
    std::optional<Color> backgroundColor;
    double cornerRadius = 0.0;
    double borderWidth = 0.0;
    Color borderColor = Color::black();
    bool clipsToBounds = false;
    bool passesTouchesThrough = false;
    bool needsLayout = false;
    bool layoutQueued = false;
    std::vector<std::shared_ptr<OverlayView>> subviews;
    std::shared_ptr<Node> decoration;
    Size decorationSize;
    bool decorationDirty = true;
    std::map<ObserverToken, FrameObserver> frameObservers;
    ObserverToken nextObserverToken = 1;
    std::weak_ptr<OverlayScrollView> draggingScroll;
};

} // namespace quorvane
