/*
 * Draws an on/off switch as a pill-shaped track with a round thumb on top. rebuild makes both
 * sprites for the current size. refresh places the thumb at the on or off end and sets the colours
 * and opacity from the state. A tap that ends on an enabled switch flips it and then calls the
 * handler.
 */
#include "platform/app/SwitchControl.h"

#include <algorithm>

#include "platform/app/WidgetShapes.h"
#include "platform/app/WidgetStyle.h"
#include "platform/engine/Touch.h"

namespace quorvane {

std::shared_ptr<SwitchControl> SwitchControl::create(bool on)
{
    auto control = std::make_shared<SwitchControl>();
    // The constructor already built the sprites with the switch off, so the thumb is moved here.
    control->on = on;
    control->refresh();
    return control;
}

SwitchControl::SwitchControl() : onTint(WidgetStyle::kSwitchOnColor), offTint(WidgetStyle::kSwitchOffColor)
{
    setAnchorPoint(Point{0.0, 0.0});
    setUserInteractionEnabled(true);
    // The base setter is called directly so the size is set without a rebuild ahead of the one
    // below.
    Node::setContentSize(Size{kNaturalWidth, kNaturalHeight});
    rebuild();
}

void SwitchControl::setOn(bool value)
{
    on = value;
    refresh();
}

void SwitchControl::setEnabled(bool value)
{
    enabled = value;
    refresh();
}

void SwitchControl::setOnTintColor(const Color& value)
{
    onTint = value;
    refresh();
}

void SwitchControl::setOffTintColor(const Color& value)
{
    offTint = value;
    refresh();
}

void SwitchControl::setThumbTintColor(const Color& value)
{
    thumbTint = value;
    refresh();
}

void SwitchControl::setContentSize(const Size& value)
{
    Node::setContentSize(value);
    rebuild();
}

bool SwitchControl::touchBegan(Touch&, const TouchEvent&)
{
    // A disabled switch does not claim the touch, so it never reaches touchEnded.
    return enabled;
}

void SwitchControl::touchEnded(Touch& touch, const TouchEvent&)
{
    if (!enabled || !hitTestWithWorldPos(touch.getLocation())) {
        return;
    }
    on = !on;
    refresh();
    if (valueChanged) {
        // The handler may remove the switch; keep it until the call returns.
        const auto keep = sharedAs<SwitchControl>();
        const auto call = valueChanged;
        call(*this);
    }
}

void SwitchControl::rebuild()
{
    if (track) {
        track->removeFromParent();
        thumb->removeFromParent();
    }
    const Size size = getContentSize();
    // Using half the height as the corner radius makes the track's ends fully round.
    track = WidgetShapes::roundedRectSprite(size, size.height / 2.0);
    addChild(track, 0);
    const double diameter = std::max(1.0, size.height - 2.0 * kThumbInset);
    thumb = WidgetShapes::roundedRectSprite(Size{diameter, diameter}, diameter / 2.0);
    addChild(thumb, 1);
    refresh();
}

void SwitchControl::refresh()
{
    if (!track) {
        return;
    }
    const Size size = getContentSize();
    const double diameter = thumb->getContentSize().width;
    // Were the inset 2 points, a 60 by 30 track would give a 26-point thumb at x 32 when on and x
    // 2 when off, with y 2 in both cases.
    const double x = on ? size.width - kThumbInset - diameter : kThumbInset;
    thumb->setPosition(Point{x, (size.height - diameter) / 2.0});
    track->setColor(on ? onTint : offTint);
    thumb->setColor(thumbTint);
    const double opacity = enabled ? 1.0 : kDisabledOpacity;
    track->setOpacity(opacity);
    thumb->setOpacity(opacity);
}

} // namespace quorvane
