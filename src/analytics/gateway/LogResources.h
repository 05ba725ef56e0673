#pragma once
// A list of uploaded game-log rows, {"logs": [...]}, as the web service
// sends it. Rows stay JSON until one is first asked for, so a long list
// costs nothing for the rows nobody reads; a row that is not a log reads as
// none.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/gateway/LogResource.h"

namespace quorvane {

class LogResources {
public:
    // nullopt when the text is not JSON or "logs" is not an array.
    static std::optional<LogResources> fromJSONString(const std::string& text);
    // Rows never read are written back as they came.
    std::string toJSONString() const;

    std::size_t count() const { return rows.size(); }
    // The row at the index, converted on first use; none past the end or
    // when the row is not a log.
    std::optional<LogResource> logAt(std::size_t index) const;

private:
    nlohmann::json rows = nlohmann::json::array();
    // One slot per row, filled when it is first read.
    mutable std::vector<std::optional<std::optional<LogResource>>> converted;
};

} // namespace quorvane
