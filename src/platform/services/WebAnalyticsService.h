#pragma once
// The web-analytics client: service-wide switches (opt-out, dispatch
// interval, uncaught-exception reports) and its named trackers. Recording
// stand-in: the hits the trackers would send go to the "web-analytics"
// service log. Made once at start-up by the analytics facade, which keeps it
// and its trackers. Main thread only.
#include <map>
#include <memory>
#include <string>

#include "platform/services/ServiceRecorder.h"

namespace quorvane {

class WebAnalyticsTracker;

class WebAnalyticsService : public std::enable_shared_from_this<WebAnalyticsService> {
public:
    static constexpr const char* kServiceName = "web-analytics";

    static std::shared_ptr<WebAnalyticsService> create(std::shared_ptr<ServiceRecorder> recorder);
    explicit WebAnalyticsService(std::shared_ptr<ServiceRecorder> recorder);

    // While opted out no hit of any tracker is sent.
    void setOptOut(bool optOut);
    bool isOptedOut() const { return optedOut; }
    void setDispatchInterval(double seconds);
    double getDispatchInterval() const { return dispatchInterval; }
    void setTrackUncaughtExceptions(bool track);
    bool isTrackingUncaughtExceptions() const { return trackUncaughtExceptions; }

    // A tracker reporting under the tracking id; the same name answers the
    // same tracker.
    std::shared_ptr<WebAnalyticsTracker> trackerWithName(const std::string& name, const std::string& trackingId);

    ServiceRecorder& getRecorder() { return *recorder; }

private:
    std::shared_ptr<ServiceRecorder> recorder;
    std::map<std::string, std::shared_ptr<WebAnalyticsTracker>> trackers;
    bool optedOut = false;
    double dispatchInterval = 0.0;
    bool trackUncaughtExceptions = true;
};

} // namespace quorvane
