/*
 * Wraps a {"logs": [...]} answer. Parsing bounds the depth, rejects text that is not JSON, and
 * requires logs to be an array; the rows are then kept as raw JSON with one empty cache slot each.
 * logAt converts a row on first request and caches the outcome, and toJSONString writes converted
 * rows from their LogResource and all other rows as they came.
 */
#include "analytics/gateway/LogResources.h"

#include <spdlog/spdlog.h>

#include "platform/foundation/JsonNesting.h"

namespace quorvane {

namespace {
constexpr const char* kLogsKey = "logs";

// Outside text: bounded in depth before nlohmann builds anything.
std::optional<nlohmann::json> parseOutsideText(const std::string& text)
{
    if (!JsonNesting::isWithinBound(text)) {
        return std::nullopt;
    }
    // With exceptions off, bad text yields a discarded value instead of throwing.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}
} // namespace

std::optional<LogResources> LogResources::fromJSONString(const std::string& text)
{
    const std::optional<nlohmann::json> parsed = parseOutsideText(text);
    if (!parsed || !parsed->is_object() || !parsed->contains(kLogsKey) || !(*parsed)[kLogsKey].is_array()) {
        return std::nullopt;
    }
    LogResources resources;
    resources.rows = (*parsed)[kLogsKey];
    // converted must match rows in length, because logAt and toJSONString index both with the same
    // index.
    resources.converted.resize(resources.rows.size());
    return resources;
}

std::string LogResources::toJSONString() const
{
    nlohmann::json written = nlohmann::json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The outer optional says whether the row was read, the inner one whether it converted; a
        // row read but not a log falls back to its raw JSON.
        const std::optional<LogResource> log = converted[i] ? *converted[i] : std::nullopt;
        written.push_back(log ? nlohmann::json(*log) : rows[i]);
    }
    return nlohmann::json{{kLogsKey, written}}.dump();
}

std::optional<LogResource> LogResources::logAt(std::size_t index) const
{
    if (index >= rows.size()) {
        return std::nullopt;
    }
    if (!converted[index]) {
        try {
            converted[index] = rows[index].get<LogResource>();
        } catch (const nlohmann::json::exception& error) {
            spdlog::warn("Log row {} is not a log: {}", index, error.what());
            // An engaged slot holding none records the failure, so later calls skip both the
            // conversion and the warning.
            converted[index] = std::optional<LogResource>();
        }
    }
    return *converted[index];
}

} // namespace quorvane
