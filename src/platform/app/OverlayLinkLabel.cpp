/*
 * Builds a hosted, underlined text view that passes its taps on to the label's handler.
 */
#include "platform/app/OverlayLinkLabel.h"

namespace quorvane {

std::shared_ptr<OverlayLinkLabel> OverlayLinkLabel::create(const Rect& frame, const std::string& text, TapHandler tap)
{
    auto label = std::make_shared<OverlayLinkLabel>();
    auto view = TextView::create(frame.size, text);
    view->setUnderlined(true);
    // The label owns the text view, so the handler holds the label weakly; a tap after the label
    // is gone does nothing.
    const std::weak_ptr<OverlayLinkLabel> weak = label;
    view->setTapHandler([weak, tap = std::move(tap)](TextView&) {
        auto self = weak.lock();
        if (self && tap) {
            tap(*self);
        }
    });
    label->setControl(view);
    label->setFrame(frame);
    return label;
}

} // namespace quorvane
