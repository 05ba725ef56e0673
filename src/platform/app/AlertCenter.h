#pragma once
// The application framework's alerts: a titled message with buttons that
// the user must see, such as the store's apology after a reset. Until the
// screen layer can draw them, alerts are logged and kept pending here; the
// screen layer takes them and shows them. One shared instance, main thread.
#include <string>
#include <vector>

namespace quorvane {

class AlertCenter {
public:
    struct Alert {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
    };

    static AlertCenter& defaultCenter();

    // Logs the alert and keeps it until the screen layer takes it; showing
    // does not block the caller.
    void showAlert(Alert alert);
    const std::vector<Alert>& pendingAlerts() const { return pending; }
    // Hands over the pending alerts, oldest first, and forgets them.
    std::vector<Alert> takePendingAlerts();

    // Drops every pending alert (tests).
    void resetForTesting();

private:
    std::vector<Alert> pending;
};

} // namespace quorvane
