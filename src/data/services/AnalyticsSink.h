#pragma once
// Where the data folder sends its analytics events and asks for network
// reachability. The real analytics facade lives in the shell, above this
// folder, and installs itself here at start-up; until then events are only
// logged and the network counts as unreachable.
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/ServiceSlot.h"

namespace quorvane {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;

    // A web-analytics event; action and label may be absent.
    virtual void logAnalyticsEventWithCategory(const std::string& category, const std::optional<std::string>& action,
                                               const std::optional<std::string>& label) = 0;
    // The network state last reported by the reachability monitor.
    virtual bool isReachable() const = 0;

    // The installed sink, or a logging one while the slot is empty.
    static AnalyticsSink& current();

    // The shell installs its analytics facade here; nullptr restores the
    // logging sink.
    static inline ServiceSlot<std::shared_ptr<AnalyticsSink>> slot;
};

} // namespace quorvane
