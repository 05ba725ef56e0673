/*
 * Keeps a tracker's persistent fields and turns screen views and events into hits. `send` checks
 * the owning service on each hit and writes one line per hit through that service's recorder. The
 * line holds the tracker name, the tracking id, all current fields and the hit's own keys.
 */
#include "platform/services/WebAnalyticsTracker.h"

#include <nlohmann/json.hpp>

#include "platform/services/WebAnalyticsService.h"

namespace quorvane {

WebAnalyticsTracker::WebAnalyticsTracker(std::weak_ptr<WebAnalyticsService> owner, std::string trackerName,
                                         std::string id)
    : service(std::move(owner)), name(std::move(trackerName)), trackingId(std::move(id))
{}

std::string WebAnalyticsTracker::customDimensionField(int index)
{
    // Index 3 gives "dimension3"; the index is not range-checked.
    return "dimension" + std::to_string(index);
}

void WebAnalyticsTracker::set(const std::string& field, const std::string& value)
{
    fields[field] = value;
}

std::optional<std::string> WebAnalyticsTracker::get(const std::string& field) const
{
    const auto found = fields.find(field);
    if (found == fields.end()) {
        return std::nullopt;
    }
    return found->second;
}

void WebAnalyticsTracker::sendScreenView()
{
    // No keys of its own: the screen name travels in the persistent fields.
    send("screenview", {});
}

void WebAnalyticsTracker::sendEvent(const std::string& category, const std::optional<std::string>& action,
                                    const std::optional<std::string>& label, const std::optional<long long>& value)
{
    std::map<std::string, std::string> hit{{"category", category}};
    if (action) {
        hit["action"] = *action;
    }
    if (label) {
        hit["label"] = *label;
    }
    if (value) {
        // The value is sent as decimal text, so 42 becomes "42".
        hit["value"] = std::to_string(*value);
    }
    send("event", std::move(hit));
}

void WebAnalyticsTracker::send(const std::string& hitType, std::map<std::string, std::string> hit)
{
    const auto owner = service.lock();
    // A hit is dropped without a trace when the service is gone or opted out.
    if (!owner || owner->isOptedOut()) {
        return;
    }
    nlohmann::json line{{"tracker", name}, {"trackingId", trackingId}, {"fields", fields}};
    for (auto& [key, value] : hit) {
        // Hit keys sit beside "tracker", "trackingId" and "fields", so a hit key with one of those
        // names replaces it.
        line[key] = std::move(value);
    }
    // The hit type becomes the recorded event name.
    owner->getRecorder().record(hitType, line);
}

} // namespace quorvane
