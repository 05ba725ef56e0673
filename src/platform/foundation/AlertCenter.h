#pragma once
// The application framework's alerts: a titled message with buttons that
// the user must see, such as the store's apology after a reset. Until the
// screen layer can draw them, alerts are logged and kept pending here; the
// screen layer takes them and shows them, or installs a presenter that
// shows each one as it comes (AlertView does). It draws nothing itself, so it
// lives in the foundation: the store posts its alerts without linking the
// screen. One shared instance, main thread.
#include <functional>
#include <string>
#include <vector>

namespace quorvane {

class AlertCenter {
public:
    struct Alert {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        // Told the index of the button tapped, if set.
        std::function<void(int buttonIndex)> answered = {};
    };

    using Presenter = std::function<void(const Alert&)>;

    static AlertCenter& defaultCenter();

    // Logs the alert and hands it to the presenter, or keeps it until the
    // screen layer takes it; showing does not block the caller.
    void showAlert(Alert alert);
    // Later alerts go to the presenter instead of waiting here (nullptr: they
    // wait again). Alerts already pending stay pending.
    void setPresenter(Presenter value) { presenter = std::move(value); }
    const std::vector<Alert>& pendingAlerts() const { return pending; }
    // Hands over the pending alerts, oldest first, and forgets them.
    std::vector<Alert> takePendingAlerts();

    // Drops every pending alert and the presenter (tests).
    void resetForTesting();

private:
    std::vector<Alert> pending;
    Presenter presenter;
};

} // namespace quorvane
