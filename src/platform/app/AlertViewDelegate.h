#pragma once
// What an AlertView tells the object that asked for it: which button was
// tapped, and that the alert has left the screen. Both have empty defaults,
// so a delegate implements only what it needs. Alerts hold their delegate
// weakly; a delegate that is gone is simply not told.
namespace quorvane {

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;

    // A button was tapped (index in the order the buttons were given); the
    // alert is still on screen.
    virtual void alertViewClickedButtonAtIndex(AlertView& alertView, int buttonIndex);
    // The alert has left the screen, by a tap or by dismissWithClickedButtonIndex.
    virtual void alertViewDidDismissWithButtonIndex(AlertView& alertView, int buttonIndex);
};

} // namespace quorvane
