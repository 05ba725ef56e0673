/*
 * Keeps one process-wide alert center. Each alert is logged as a warning, then passed straight to
 * an installed presenter or queued in arrival order.
 */
#include "platform/foundation/AlertCenter.h"

#include <spdlog/spdlog.h>

namespace quorvane {

AlertCenter& AlertCenter::defaultCenter()
{
    static AlertCenter center;
    return center;
}

void AlertCenter::showAlert(Alert alert)
{
    spdlog::warn("Alert \"{}\": {}", alert.title, alert.message);
    if (presenter) {
        presenter(alert);
        return;
    }
    pending.push_back(std::move(alert));
}

std::vector<AlertCenter::Alert> AlertCenter::takePendingAlerts()
{
    std::vector<Alert> taken;
    // Swapping hands over the queue and leaves it empty in one step.
    taken.swap(pending);
    return taken;
}

void AlertCenter::resetForTesting()
{
    pending.clear();
    presenter = nullptr;
}

} // namespace quorvane
