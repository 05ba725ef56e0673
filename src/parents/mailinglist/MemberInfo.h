#pragma once
// One member of a member-information answer.
// A record of the mailing-list interface's answers, read from and written
// to JSON under the keys of its fields' names; nothing in the game sends
// the requests that give them yet. A missing required key throws
// nlohmann::json::exception; a missing optional one stays empty.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "parents/mailinglist/MergesInfo.h"

namespace quorvane {

struct MemberInfo {
    std::optional<std::string> email;
    std::optional<MergesInfo> merges;
};

inline void to_json(nlohmann::json& out, const MemberInfo& record)
{
    out = nlohmann::json::object();
    if (record.email) {
        out["email"] = *record.email;
    }
    if (record.merges) {
        out["merges"] = *record.merges;
    }
}

inline void from_json(const nlohmann::json& in, MemberInfo& record)
{
    if (const auto found = in.find("email"); found != in.end() && !found->is_null()) {
        record.email = found->get<std::string>();
    } else {
        record.email.reset();
    }
    if (const auto found = in.find("merges"); found != in.end() && !found->is_null()) {
        record.merges = found->get<MergesInfo>();
    } else {
        record.merges.reset();
    }
}

} // namespace quorvane
