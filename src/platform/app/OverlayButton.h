#pragma once
// A plain overlay button: its action runs when a touch that began on it ends
// inside it (touch-up-inside). It shows whatever views are put in it.
// Owned by its superview.
#include <functional>
#include <memory>

#include "platform/app/OverlayView.h"

namespace quorvane {

class OverlayButton : public OverlayView {
public:
    using Action = std::function<void(OverlayButton& button)>;

    static std::shared_ptr<OverlayButton> create(const Rect& frame = Rect{});

    void setAction(Action value) { action = std::move(value); }
    // Runs the action as a tap would.
    void sendAction();
    bool answersTaps() const override;

protected:
    // Shown and taking touches: a tap would reach it.
    bool takesTouches() const;
    bool viewTouchBegan(Touch& touch, const TouchEvent& event) override;
    void viewTouchEnded(Touch& touch, const TouchEvent& event) override;

private:
    Action action;
};

} // namespace quorvane
