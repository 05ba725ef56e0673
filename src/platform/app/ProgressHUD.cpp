/*
 * Builds a full-screen overlay node that holds a label over a dark rounded box. Every setter
 * stores its value and calls layout. layout wraps the label, sizes a new box from the text plus
 * the margin on each side, and centres both, moved down by the y offset. Showing and hiding go
 * through the overlay base. A delayed hide is a run-loop call whose id is kept, so a later hide or
 * delay can cancel it.
 */
#include "platform/app/ProgressHUD.h"

#include <algorithm>

#include "platform/app/TextLayout.h"
#include "platform/app/WidgetShapes.h"
#include "platform/app/WidgetStyle.h"
#include "platform/engine/Director.h"

namespace quorvane {

std::shared_ptr<ProgressHUD> ProgressHUD::create(const std::string& labelText)
{
    auto hud = std::make_shared<ProgressHUD>();
    hud->label->setString(labelText);
    // The constructor lays out nothing, so without this call the box would not exist until a
    // setter ran.
    hud->layout();
    return hud;
}

ProgressHUD::ProgressHUD() : label(Label::create("", WidgetStyle::kBoldFont, kLabelFontSize * WidgetStyle::viewScale()))
{
    // The node spans the view and turns about its centre.
    const Size win = Director::getSharedInstance().getWinSize();
    setContentSize(win);
    setAnchorPoint(Point{0.5, 0.5});
    setPosition(Point{win.width / 2.0, win.height / 2.0});
    label->setColor(Color::white());
    label->setHorizontalAlignment(TextAlignment::Center);
    addChild(label, 1);
}

const std::string& ProgressHUD::getLabelText() const
{
    return label->getString();
}

void ProgressHUD::setLabelText(const std::string& text)
{
    label->setString(text);
    layout();
}

void ProgressHUD::setMargin(double points)
{
    // A negative margin becomes zero, so the box is never smaller than the text.
    margin = std::max(0.0, points);
    layout();
}

void ProgressHUD::setYOffset(double points)
{
    yOffset = points;
    layout();
}

void ProgressHUD::show()
{
    presentOverlay(kZOrder);
}

void ProgressHUD::hide()
{
    if (pendingHide != 0) {
        RunLoop::getSharedInstance().cancel(pendingHide);
        pendingHide = 0;
    }
    dismissOverlay();
}

void ProgressHUD::hideAfterDelay(double seconds)
{
    if (pendingHide != 0) {
        RunLoop::getSharedInstance().cancel(pendingHide);
    }
    // Only the latest delay stays pending. The callback holds the HUD weakly, so a HUD that is
    // gone by then is left alone.
    pendingHide = RunLoop::getSharedInstance().performSelectorAfterDelay(
        weakAs<ProgressHUD>(),
        [weak = weakAs<ProgressHUD>()] {
            if (auto hud = weak.lock()) {
                // Cleared first so that hide does not try to cancel the very call that is running.
                hud->pendingHide = 0;
                hud->hide();
            }
        },
        seconds);
}

void ProgressHUD::layout()
{
    const double scale = WidgetStyle::viewScale();
    const Size win = getContentSize();
    TextLayout::wrapWithin(*label, win.width * kMaxWidthFraction);
    // An empty label gives a box made only of margins: 40 by 40 points at the default margin of
    // 20.
    const Size text = label->getString().empty() ? Size{} : label->getContentSize();
    const Size boxSize{text.width + 2.0 * margin, text.height + 2.0 * margin};
    const Point centre{win.width / 2.0, win.height / 2.0 - yOffset};
    label->setPosition(centre);
    if (box) {
        box->removeFromParent();
    }
    box = WidgetShapes::roundedRectSprite(boxSize, kCornerRadius * scale, Color::black());
    box->setOpacity(kBoxOpacity);
    box->setAnchorPoint(Point{0.5, 0.5});
    box->setPosition(centre);
    addChild(box, 0);
}

} // namespace quorvane
