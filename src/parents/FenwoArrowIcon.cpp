/*
 * Two image parts lie one over the other, and pointUp and pointDown each show exactly one of them;
 * create starts with the down part shown. The animated variants run the same switch inside an
 * OverlayAnimation block of TurnSeconds.
 */
#include "parents/FenwoArrowIcon.h"

#include "platform/app/OverlayAnimation.h"
#include "platform/engine/Director.h"
#include "platform/foundation/Placeholder.h"

namespace quorvane {

std::shared_ptr<FenwoArrowIcon> FenwoArrowIcon::create(const Rect& frame)
{
    auto arrow = std::make_shared<FenwoArrowIcon>();
    arrow->setUserInteractionEnabled(false);
    arrow->setFrame(frame);
    arrow->up = makeArrowPart(UpArrowImage);
    arrow->down = makeArrowPart(DownArrowImage);
    arrow->addSubview(arrow->up);
    arrow->addSubview(arrow->down);
    arrow->up->setHidden(true);
    return arrow;
}

std::shared_ptr<OverlayImageView> FenwoArrowIcon::makeArrowPart(const std::string& name)
{
    const std::string path = Placeholder::fillFirst(ImagePath, "%@", name);
    // The parts scale with the window height in 768ths. For example, a window 1536 tall gives a
    // unit of 2, so the parts sit at x −120 and are 46 square. Content mode Bottom pins each
    // picture to its part's bottom.
    const double unit = Director::getSharedInstance().getWinSize().height / 768.0;
    auto part = OverlayImageView::create(path, Rect{PartX768 * unit, 0.0, PartSide768 * unit, PartSide768 * unit});
    part->setContentMode(OverlayImageView::ContentMode::Bottom);
    return part;
}

void FenwoArrowIcon::pointUp()
{
    up->setHidden(false);
    down->setHidden(true);
}

void FenwoArrowIcon::pointDown()
{
    up->setHidden(true);
    down->setHidden(false);
}

void FenwoArrowIcon::pointUpAnimated(bool animated)
{
    if (animated) {
        OverlayAnimation::animate(TurnSeconds, [this] { pointUp(); });
    } else {
        pointUp();
    }
}

void FenwoArrowIcon::pointDownAnimated(bool animated)
{
    if (animated) {
        OverlayAnimation::animate(TurnSeconds, [this] { pointDown(); });
    } else {
        pointDown();
    }
}

} // namespace quorvane
