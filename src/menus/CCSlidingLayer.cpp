/*
 * Moves a coloured strip along one axis. While a finger is down, the touches move the strip
 * directly, and update (scheduled each frame by onEnter) only records the finger's speed. After
 * release, update applies that speed with friction or eases the strip back toward an edge of its
 * content rectangle. The touch handlers and update share isDragging_, isMoving_, the speed xvel
 * and the edge state direction_, and xvel and lasty serve both axes. Every position change goes
 * through the overridden setPosition, which tells the delegate only at speeds of at least a point
 * per frame.
 */
#include "menus/CCSlidingLayer.h"

#include <cmath>

#include "platform/engine/Director.h"
#include "platform/engine/Touch.h"

namespace quorvane {

std::shared_ptr<CCSlidingLayer> CCSlidingLayer::slidingLayer(int slideDirection, const Color& color, const Size& size,
                                                             const Rect& contentRect)
{
    return std::make_shared<CCSlidingLayer>(slideDirection, color, size, contentRect);
}

CCSlidingLayer::CCSlidingLayer(int slideDirection, const Color& color, const Size& size, const Rect& contentRect)
    : LayerColor(color), slideDirection_(slideDirection), contentRect_(contentRect)
{
    // The colour's alpha is the strip's own fill; what it carries stays visible.
    setCascadeOpacityEnabled(false);
    setContentSize(size);
    setAnchorPoint(Point{0.0, 0.0});
    // This calls Node's setter directly, so placing the strip at construction makes no delegate
    // report.
    Node::setPosition(contentRect.origin);
    setUserInteractionEnabled(true);
    setExclusiveTouch(false);
}

void CCSlidingLayer::onEnter()
{
    LayerColor::onEnter();
    scheduleUpdate();
}

void CCSlidingLayer::update(double)
{
    if (slideDirection_ == SlideHorizontal) {
        updateHorizontal();
    } else if (slideDirection_ == SlideVertical) {
        updateVertical();
    } else {
        // A direction that is neither axis only decays the speed and never moves the strip.
        xvel = xvel * Friction;
    }
}

void CCSlidingLayer::updateHorizontal()
{
    const float x = static_cast<float>(getPosition().x);
    // For the horizontal strip, the low side is its left edge and the high side is x plus its
    // width.
    updateAlong(x, x, x + static_cast<float>(getContentSize().width), static_cast<float>(contentRect_.getMinX()),
                static_cast<float>(contentRect_.getMinX() + contentRect_.size.width), EdgeLeftInside, EdgeRightInside);
}

void CCSlidingLayer::updateVertical()
{
    const float y = static_cast<float>(getPosition().y);
    const float height = static_cast<float>(getContentSize().height);
    updateAlong(y, y - height, y + height, static_cast<float>(contentRect_.getMinY()),
                static_cast<float>(contentRect_.getMinY() + contentRect_.size.height), EdgeLowerInside,
                EdgeUpperInside);
}

void CCSlidingLayer::updateAlong(float coordinate, float low, float high, float rectLow, float rectHigh, int lowInside,
                                 int highInside)
{
    // Under a finger the strip only follows it; let go, a strip pulled past
    // an edge springs back inside, and one within its edges glides on,
    // slowed by friction each frame.
    if (isDragging_) {
        measureDrag(coordinate, low > rectLow && high < rectHigh);
        return;
    }
    // Once a side has come inside the rectangle, the speed is reset and the strip switches to
    // easing back toward that side.
    if (low > rectLow && direction_ != lowInside) {
        xvel = 0.0f;
        direction_ = lowInside;
    } else if (high < rectHigh && direction_ != highInside) {
        xvel = 0.0f;
        direction_ = highInside;
    }
    if (direction_ == lowInside) {
        if (xvel <= 0.0f) {
            // Example: rectLow 0 and low 24 give a speed of -2, moving 2 points back; next frame
            // the gap is 22 and the speed about -1.83, so each frame closes a twelfth of the
            // remaining gap.
            xvel = (rectLow - low) / EdgeEasingDivisor;
        }
    } else if (direction_ == highInside) {
        if (xvel >= 0.0f) {
            xvel = (rectHigh - high) / EdgeEasingDivisor;
        }
        // The strip settles when the high side sits exactly RestTolerance short of rectHigh; the
        // edge state is then cleared and this frame does not move.
        if (high + RestTolerance == rectHigh) {
            xvel = 0.0f;
            direction_ = EdgeFree;
            return;
        }
    } else {
        xvel = xvel * Friction;
    }
    moveBy(xvel);
}

void CCSlidingLayer::measureDrag(float coordinate, bool whollyInside)
{
    // Inside both edges with an edge state still set, the previous speed is kept and not
    // remeasured.
    if (whollyInside && direction_ != EdgeFree) {
        return;
    }
    if (!whollyInside) {
        direction_ = EdgeFree;
    }
    // The speed is half the movement since the last measured frame: a finger that moved the strip
    // 10 points leaves a speed of 5 points per frame on release.
    xvel = (coordinate - lasty) * DragVelocityFactor;
    lasty = coordinate;
}

void CCSlidingLayer::moveBy(float distance)
{
    Point position = getPosition();
    if (slideDirection_ == SlideHorizontal) {
        position.x = static_cast<float>(position.x) + distance;
    } else {
        position.y = static_cast<float>(position.y) + distance;
    }
    setPosition(position);
}

void CCSlidingLayer::setPosition(const Point& value)
{
    LayerColor::setPosition(value);
    // trunc silences speeds strictly between -1 and 1: 0.9 is not reported, while -1.2 truncates
    // to -1 and is.
    if (std::abs(std::trunc(xvel)) < MinimumReportedSpeed) {
        return;
    }
    if (const auto keep = sliderDelegate.lock()) {
        keep->sliderPositionUpdated(getPosition());
    }
}

bool CCSlidingLayer::hitTestWithWorldPos(const Point&) const
{
    return true;
}

bool CCSlidingLayer::touchBegan(Touch& touch, const TouchEvent&)
{
    // While the director is paused, the touch is still claimed but starts no drag.
    if (Director::getSharedInstance().isPaused()) {
        return true;
    }
    if (contentRect_.containsPoint(touch.getLocation())) {
        isDragging_ = true;
        isMoving_ = false;
    }
    return true;
}

void CCSlidingLayer::touchMoved(Touch& touch, const TouchEvent&)
{
    if (!isDragging_) {
        return;
    }
    const Point previous = touch.getPreviousLocation();
    const Point current = touch.getLocation();
    // This holds only whether the latest move changed the location; touchEnded reads it to decide
    // whether the touch was a tap.
    isMoving_ = previous.x != current.x || previous.y != current.y;
    Point position = getPosition();
    if (slideDirection_ == SlideHorizontal) {
        position.x += static_cast<float>(current.x - previous.x);
    } else if (slideDirection_ == SlideVertical) {
        position.y += static_cast<float>(current.y - previous.y);
    }
    setPosition(position);
}

void CCSlidingLayer::touchEnded(Touch& touch, const TouchEvent&)
{
    isDragging_ = false;
    const bool tapped = !isMoving_;
    isMoving_ = false;
    // The delegate is locked for the call so it stays alive throughout; with no delegate, a tap is
    // dropped silently.
    if (const auto keep = sliderDelegate.lock(); tapped && keep) {
        keep->sliderClicked(touch.getLocation());
    }
}

void CCSlidingLayer::touchCancelled(Touch&, const TouchEvent&)
{
    isDragging_ = false;
    isMoving_ = false;
}

} // namespace quorvane
