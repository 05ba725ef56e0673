/*
 * Fires the button's action when a touch ends inside it, or when sendAction is called directly.
 */
#include "platform/app/OverlayButton.h"

#include "platform/engine/Touch.h"

namespace quorvane {

std::shared_ptr<OverlayButton> OverlayButton::create(const Rect& frame)
{
    auto button = std::make_shared<OverlayButton>();
    button->setFrame(frame);
    return button;
}

void OverlayButton::sendAction()
{
    if (action) {
        // The strong reference and the copied action stay alive even if the action removes the
        // button or replaces its action.
        const auto keep = sharedAs<OverlayButton>();
        const auto call = action;
        notePressed();
        call(*this);
    }
}

bool OverlayButton::answersTaps() const
{
    return action && takesTouches();
}

bool OverlayButton::takesTouches() const
{
    return isUserInteractionEnabled() && !isHidden() && getAlpha() > kMinimumTouchAlpha;
}

bool OverlayButton::viewTouchBegan(Touch&, const TouchEvent&)
{
    // Claiming every touch is what lets the button receive its end.
    return true;
}

void OverlayButton::viewTouchEnded(Touch& touch, const TouchEvent&)
{
    if (hitTestWithWorldPos(touch.getLocation())) {
        sendAction();
    }
}

} // namespace quorvane
