/*
 * Supplies the fallback sink for an empty slot. It writes each event to a debug log line, shows an
 * absent action or label as "-", and reports the network as unreachable.
 */
#include "data/services/AnalyticsSink.h"

#include <spdlog/spdlog.h>

namespace quorvane {

namespace {

// Stands in until the shell installs the analytics facade.
class LoggingAnalyticsSink : public AnalyticsSink {
public:
    void logAnalyticsEventWithCategory(const std::string& category, const std::optional<std::string>& action,
                                       const std::optional<std::string>& label) override
    {
        spdlog::debug("Analytics event (no tracker installed): {} / {} / {}", category, action.value_or("-"),
                      label.value_or("-"));
    }
    bool isReachable() const override { return false; }
};

} // namespace

AnalyticsSink& AnalyticsSink::current()
{
    static LoggingAnalyticsSink standIn;
    // Each call checks the slot again, so a sink installed later takes over at once.
    return slot ? *slot.get() : standIn;
}

} // namespace quorvane
