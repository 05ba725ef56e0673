#pragma once
// The merge fields of a member's answer; only the interest groupings are read.
// A record of the mailing-list interface's answers, read from and written
// to JSON under the keys of its fields' names; nothing in the game sends
// the requests that give them yet. A missing required key throws
// nlohmann::json::exception; a missing optional one stays empty.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "parents/mailinglist/GroupingsInfo.h"

namespace quorvane {

struct MergesInfo {
    std::optional<std::vector<GroupingsInfo>> GROUPINGS;
};

inline void to_json(nlohmann::json& out, const MergesInfo& record)
{
    out = nlohmann::json::object();
    if (record.GROUPINGS) {
        out["GROUPINGS"] = *record.GROUPINGS;
    }
}

inline void from_json(const nlohmann::json& in, MergesInfo& record)
{
    if (const auto found = in.find("GROUPINGS"); found != in.end() && !found->is_null()) {
        record.GROUPINGS = found->get<std::vector<GroupingsInfo>>();
    } else {
        record.GROUPINGS.reset();
    }
}

} // namespace quorvane
