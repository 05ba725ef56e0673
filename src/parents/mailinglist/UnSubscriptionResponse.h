#pragma once
// A mailing list's answer to an unsubscription.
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

struct UnSubscriptionResponse {
    std::optional<std::string> status;
    std::optional<double> code;
    std::optional<std::string> error;
    std::optional<double> complete;
};

inline void to_json(nlohmann::json& out, const UnSubscriptionResponse& record)
{
    out = nlohmann::json::object();
    if (record.status) {
        out["status"] = *record.status;
    }
    if (record.code) {
        out["code"] = *record.code;
    }
    if (record.error) {
        out["error"] = *record.error;
    }
    if (record.complete) {
        out["complete"] = *record.complete;
    }
}

inline void from_json(const nlohmann::json& in, UnSubscriptionResponse& record)
{
    if (const auto found = in.find("status"); found != in.end() && !found->is_null()) {
        record.status = found->get<std::string>();
    } else {
        record.status.reset();
    }
    if (const auto found = in.find("code"); found != in.end() && !found->is_null()) {
        record.code = found->get<double>();
    } else {
        record.code.reset();
    }
    if (const auto found = in.find("error"); found != in.end() && !found->is_null()) {
        record.error = found->get<std::string>();
    } else {
        record.error.reset();
    }
    if (const auto found = in.find("complete"); found != in.end() && !found->is_null()) {
        record.complete = found->get<double>();
    } else {
        record.complete.reset();
    }
}

} // namespace quorvane
