#pragma once
// A mailing list's member-information answer.
// A record of the mailing-list interface's answers, read from and written
// to JSON under the keys of its fields' names; nothing in the game sends
// the requests that give them yet. A missing required key throws
// nlohmann::json::exception; a missing optional one stays empty.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "parents/mailinglist/MemberInfo.h"

namespace quorvane {

struct MemberInfoResponse {
    std::optional<double> success_count;
    std::optional<double> error_count;
    std::optional<std::vector<MemberInfo>> data;
};

inline void to_json(nlohmann::json& out, const MemberInfoResponse& record)
{
    out = nlohmann::json::object();
    if (record.success_count) {
        out["success_count"] = *record.success_count;
    }
    if (record.error_count) {
        out["error_count"] = *record.error_count;
    }
    if (record.data) {
        out["data"] = *record.data;
    }
}

inline void from_json(const nlohmann::json& in, MemberInfoResponse& record)
{
    if (const auto found = in.find("success_count"); found != in.end() && !found->is_null()) {
        record.success_count = found->get<double>();
    } else {
        record.success_count.reset();
    }
    if (const auto found = in.find("error_count"); found != in.end() && !found->is_null()) {
        record.error_count = found->get<double>();
    } else {
        record.error_count.reset();
    }
    if (const auto found = in.find("data"); found != in.end() && !found->is_null()) {
        record.data = found->get<std::vector<MemberInfo>>();
    } else {
        record.data.reset();
    }
}

} // namespace quorvane
