/*
 * Holds the service-wide analytics switches, each recorded in the service log when set, and the
 * trackers by name. Trackers hold the service only weakly and ask it on each hit whether it is
 * opted out.
 */
#include "platform/services/WebAnalyticsService.h"

#include "platform/services/WebAnalyticsTracker.h"

namespace quorvane {

std::shared_ptr<WebAnalyticsService> WebAnalyticsService::create(std::shared_ptr<ServiceRecorder> recorder)
{
    return std::make_shared<WebAnalyticsService>(std::move(recorder));
}

WebAnalyticsService::WebAnalyticsService(std::shared_ptr<ServiceRecorder> serviceRecorder)
    : recorder(std::move(serviceRecorder))
{}

void WebAnalyticsService::setOptOut(bool optOut)
{
    optedOut = optOut;
    recorder->record("optOut", {{"optOut", optOut}});
}

void WebAnalyticsService::setDispatchInterval(double seconds)
{
    dispatchInterval = seconds;
    recorder->record("dispatchInterval", {{"seconds", seconds}});
}

void WebAnalyticsService::setTrackUncaughtExceptions(bool track)
{
    trackUncaughtExceptions = track;
    recorder->record("trackUncaughtExceptions", {{"track", track}});
}

std::shared_ptr<WebAnalyticsTracker> WebAnalyticsService::trackerWithName(const std::string& name,
                                                                          const std::string& trackingId)
{
    // `operator[]` inserts an empty pointer for a new name, so only the first call creates the
    // tracker. A later call with the same name returns it and ignores a different tracking id.
    auto& tracker = trackers[name];
    if (!tracker) {
        // `weak_from_this` is empty unless this service is owned by a shared_ptr, as `create`
        // makes it; a tracker holding an empty owner sends nothing.
        tracker = std::make_shared<WebAnalyticsTracker>(weak_from_this(), name, trackingId);
        recorder->record("tracker", {{"tracker", name}, {"trackingId", trackingId}});
    }
    return tracker;
}

} // namespace quorvane
