#include "analytics/Event.h"

#include <stdexcept>

#include "analytics/AnalyticsConstants.h"

namespace quorvane::analytics {

Event::Event(Properties eventProperties) : properties(std::move(eventProperties))
{
    const auto found = properties.find(kEventNameKey);
    // The standard library's own wording differs between libraries; the log
    // line of a dropped event should not.
    if (found == properties.end()) {
        throw std::out_of_range(kMissingNameMessage);
    }
    name = found->second;
    properties.erase(found);
}

} // namespace quorvane::analytics
