#pragma once
// An analytics sink that keeps every event it is given, installed by data
// tests in place of the shell's analytics facade.
#include <optional>
#include <string>
#include <vector>

#include "data/services/AnalyticsSink.h"

namespace quorvane {

class RecordingAnalyticsSink : public AnalyticsSink {
public:
    struct Event {
        std::string category;
        std::optional<std::string> action;
        std::optional<std::string> label;
        bool operator==(const Event&) const = default;
    };

    void logAnalyticsEventWithCategory(const std::string& category, const std::optional<std::string>& action,
                                       const std::optional<std::string>& label) override
    {
        events.push_back({category, action, label});
    }
    bool isReachable() const override { return reachable; }

    std::vector<Event> events;
    bool reachable = false;
};

} // namespace quorvane
