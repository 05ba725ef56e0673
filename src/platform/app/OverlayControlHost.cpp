/*
 * Hosts one engine control node. The control is parented under the host and sized to its drawn
 * frame, and it is fed only the touches the overlay dispatcher gives the host.
 */
#include "platform/app/OverlayControlHost.h"

namespace quorvane {

std::shared_ptr<OverlayControlHost> OverlayControlHost::create(std::shared_ptr<Node> control, const Rect& frame)
{
    auto host = std::make_shared<OverlayControlHost>();
    host->setControl(std::move(control));
    host->setFrame(frame);
    return host;
}

OverlayControlHost::OverlayControlHost() = default;

void OverlayControlHost::setControl(std::shared_ptr<Node> newControl)
{
    if (control) {
        control->removeFromParentAndCleanup(true);
    }
    control = std::move(newControl);
    if (!control) {
        return;
    }
    // The host hands the control its touches; the dispatcher must not find it directly.
    control->setUserInteractionEnabled(false);
    // With a bottom-left anchor at the origin, the control covers the host from its corner; z -1
    // puts it behind the host's other children.
    control->setAnchorPoint(Point{0.0, 0.0});
    control->setPosition(Point{0.0, 0.0});
    addChild(control, -1);
    presentationSizeChanged();
}

bool OverlayControlHost::viewTouchBegan(Touch& touch, const TouchEvent& event)
{
    // Tracking is set only when the control claims the touch. Moves, ends and cancels reach the
    // control only while it is set, and an end or cancel clears it first.
    tracking = control && control->touchBegan(touch, event);
    return tracking;
}

void OverlayControlHost::viewTouchMoved(Touch& touch, const TouchEvent& event)
{
    if (tracking) {
        control->touchMoved(touch, event);
    }
}

void OverlayControlHost::viewTouchEnded(Touch& touch, const TouchEvent& event)
{
    if (tracking) {
        tracking = false;
        control->touchEnded(touch, event);
    }
}

void OverlayControlHost::viewTouchCancelled(Touch& touch, const TouchEvent& event)
{
    if (tracking) {
        tracking = false;
        control->touchCancelled(touch, event);
    }
}

void OverlayControlHost::presentationSizeChanged()
{
    const Size size = getPresentation().frame.size;
    // The control is resized only when the size differs and both sides are positive, so a
    // zero-sized frame leaves it at its last size.
    if (control && !(control->getContentSize() == size) && size.width > 0.0 && size.height > 0.0) {
        control->setContentSize(size);
    }
}

} // namespace quorvane
