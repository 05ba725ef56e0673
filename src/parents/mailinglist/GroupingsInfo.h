#pragma once
// A named grouping of interest groups in a member's answer.
// A record of the mailing-list interface's answers, read from and written
// to JSON under the keys of its fields' names; nothing in the game sends
// the requests that give them yet. A missing required key throws
// nlohmann::json::exception; a missing optional one stays empty.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "parents/mailinglist/GroupInfo.h"

namespace quorvane {

struct GroupingsInfo {
    std::optional<std::string> name;
    std::optional<std::vector<GroupInfo>> groups;
};

inline void to_json(nlohmann::json& out, const GroupingsInfo& record)
{
    out = nlohmann::json::object();
    if (record.name) {
        out["name"] = *record.name;
    }
    if (record.groups) {
        out["groups"] = *record.groups;
    }
}

inline void from_json(const nlohmann::json& in, GroupingsInfo& record)
{
    if (const auto found = in.find("name"); found != in.end() && !found->is_null()) {
        record.name = found->get<std::string>();
    } else {
        record.name.reset();
    }
    if (const auto found = in.find("groups"); found != in.end() && !found->is_null()) {
        record.groups = found->get<std::vector<GroupInfo>>();
    } else {
        record.groups.reset();
    }
}

} // namespace quorvane
