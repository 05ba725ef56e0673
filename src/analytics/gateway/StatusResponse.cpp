/*
 * Parses and writes the status answer. Every failure, whether too deep, not JSON, or a missing or
 * non-text status, becomes nullopt rather than an exception.
 */
#include "analytics/gateway/StatusResponse.h"

#include "platform/foundation/JsonNesting.h"

namespace quorvane {

std::optional<StatusResponse> StatusResponse::fromJSONString(const std::string& text)
{
    // Outside text: bounded in depth before nlohmann builds anything.
    if (!JsonNesting::isWithinBound(text)) {
        return std::nullopt;
    }
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    try {
        // get throws for a non-object or for a missing or non-string status, and that is caught
        // below.
        return parsed.get<StatusResponse>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::string StatusResponse::toJSONString() const
{
    return nlohmann::json(*this).dump();
}

} // namespace quorvane
