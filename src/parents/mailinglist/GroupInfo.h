#pragma once
// One interest group of a mailing-list member and whether the member is in it.
// A record of the mailing-list interface's answers, read from and written
// to JSON under the keys of its fields' names; nothing in the game sends
// the requests that give them yet. A missing required key throws
// nlohmann::json::exception; a missing optional one stays empty.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvane {

struct GroupInfo {
    std::optional<std::string> name;
    std::optional<double> interested;
};

inline void to_json(nlohmann::json& out, const GroupInfo& record)
{
    out = nlohmann::json::object();
    if (record.name) {
        out["name"] = *record.name;
    }
    if (record.interested) {
        out["interested"] = *record.interested;
    }
}

inline void from_json(const nlohmann::json& in, GroupInfo& record)
{
    if (const auto found = in.find("name"); found != in.end() && !found->is_null()) {
        record.name = found->get<std::string>();
    } else {
        record.name.reset();
    }
    if (const auto found = in.find("interested"); found != in.end() && !found->is_null()) {
        record.interested = found->get<double>();
    } else {
        record.interested.reset();
    }
}

} // namespace quorvane
