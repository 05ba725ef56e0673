#pragma once
// Puts one of the framework's engine controls (switch, segmented control,
// text field, text view) into the overlay views: the control fills the host's
// frame, and touches reach it only through the host, so views above it with
// interaction off, hidden or clipping stop them as they stop any view.
// The host owns its control; main thread only.
#include <memory>

#include "platform/app/OverlayView.h"

namespace quorvane {

class OverlayControlHost : public OverlayView {
public:
    static std::shared_ptr<OverlayControlHost> create(std::shared_ptr<Node> control, const Rect& frame);
    OverlayControlHost();

    const std::shared_ptr<Node>& getControl() const { return control; }
    template <class T>
    std::shared_ptr<T> getControlAs() const
    {
        return std::dynamic_pointer_cast<T>(control);
    }

protected:
    // Replaces the hosted control.
    void setControl(std::shared_ptr<Node> newControl);
    bool viewTouchBegan(Touch& touch, const TouchEvent& event) override;
    void viewTouchMoved(Touch& touch, const TouchEvent& event) override;
    void viewTouchEnded(Touch& touch, const TouchEvent& event) override;
    void viewTouchCancelled(Touch& touch, const TouchEvent& event) override;
    void presentationSizeChanged() override;

private:
    std::shared_ptr<Node> control;
    bool tracking = false;
};

} // namespace quorvane
