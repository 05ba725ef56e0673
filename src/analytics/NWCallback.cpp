/*
 * Forwards the rating and cross-promotion callbacks: events go to the current AnalyticsSink, while
 * screen views and the store page go to whatever function its two slots hold, with a log line
 * instead when a slot is empty.
 */
#include "analytics/NWCallback.h"

#include <spdlog/spdlog.h>

#include "data/services/AnalyticsSink.h"

namespace quorvane {

NWCallback* NWCallback::getInstance()
{
    // Never freed, so the pointer handed to callers stays valid.
    static NWCallback* instance = new NWCallback();
    return instance;
}

void NWCallback::logEvent(const std::string& category, const std::string& action, const std::string& label)
{
    AnalyticsSink::current().logAnalyticsEventWithCategory(category, action, label);
}

void NWCallback::logScreen(const std::string& name)
{
    if (screenLogger) {
        screenLogger(name);
    } else {
        spdlog::debug("No screen logger is installed for the screen view {}", name);
    }
}

void NWCallback::navigateToAppStoreForRating()
{
    if (storePageOpener) {
        storePageOpener();
    } else {
        spdlog::warn("No store page is installed; the rating page stays closed");
    }
}

} // namespace quorvane
