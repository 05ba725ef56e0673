#pragma once
// A colour layer dragged along one axis that keeps gliding after release,
// slows down by friction and eases back when pulled past the edges of its
// content rectangle. It works out its motion once a frame, in points per
// frame, and claims every touch that reaches it: a touch that ends without
// moving is a tap for the delegate. The world menu owns one as its strip.
#include <memory>

#include "menus/CCSlidingLayerCallback.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/Rect.h"
#include "shell/widgets/SlidingContainer.h"

namespace quorvane {

class CCSlidingLayer : public LayerColor, public SlidingContainer {
public:
    // Slide directions: x changes, y changes; any other value never moves.
    static constexpr int SlideVertical = 0;
    static constexpr int SlideHorizontal = 1;
    // Edge states.
    static constexpr int EdgeFree = 0;
    static constexpr int EdgeLowerInside = 1;
    static constexpr int EdgeLeftInside = 2;
    static constexpr int EdgeRightInside = 3;
    static constexpr int EdgeUpperInside = -1;

    static constexpr float DragVelocityFactor = 0.5f;
    static constexpr float Friction = 0.96f;
    // A gap at an edge closes by this fraction of itself each frame.
    static constexpr float EdgeEasingDivisor = 12.0f;
    static constexpr float RestTolerance = 0.5f;
    // Slower motion (points per frame) is not reported to the delegate.
    static constexpr int MinimumReportedSpeed = 1;

    static std::shared_ptr<CCSlidingLayer> slidingLayer(int slideDirection, const Color& color, const Size& size,
                                                        const Rect& contentRect);
    CCSlidingLayer(int slideDirection, const Color& color, const Size& size, const Rect& contentRect);

    // Starts the per-frame motion.
    void onEnter() override;
    void update(double dt) override;
    using Node::update;
    // Reports the new position to the delegate while moving fast enough.
    void setPosition(const Point& value) override;
    using Node::setPosition;

    // Every touch offered to the layer is its own.
    bool hitTestWithWorldPos(const Point& worldPoint) const override;
    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchMoved(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;
    // An end that is never a tap.
    void touchCancelled(Touch& touch, const TouchEvent& event) override;

    // Held weakly: the owner holds the layer, and a screen dropped without
    // leaving must not keep itself alive through its strip.
    std::shared_ptr<CCSlidingLayerCallback> delegate() const { return sliderDelegate.lock(); }
    void setDelegate(const std::shared_ptr<CCSlidingLayerCallback>& value) { sliderDelegate = value; }

    int getSlideDirection() const { return slideDirection_; }
    bool isDragging() const { return isDragging_; }
    bool isMoving() const { return isMoving_; }
    float getVelocity() const { return xvel; }
    int getEdgeState() const { return direction_; }
    const Rect& getContentRect() const { return contentRect_; }

private:
    void updateHorizontal();
    void updateVertical();
    // One frame along an axis: the strip's low and high sides against the
    // visible rectangle's, with the edge states of that axis.
    void updateAlong(float coordinate, float low, float high, float rectLow, float rectHigh, int lowInside,
                     int highInside);
    // While dragging the finger moves the layer; the frame only measures it.
    void measureDrag(float coordinate, bool whollyInside);
    void moveBy(float distance);

    int slideDirection_ = SlideHorizontal;
    bool isDragging_ = false;
    float lasty = 0.0f;
    float xvel = 0.0f;
    int direction_ = EdgeFree;
    Rect contentRect_;
    bool isMoving_ = false;
    std::weak_ptr<CCSlidingLayerCallback> sliderDelegate;
};

} // namespace quorvane
