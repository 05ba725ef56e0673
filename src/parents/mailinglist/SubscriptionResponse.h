#pragma once
// A mailing list's answer to a subscription.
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

struct SubscriptionResponse {
    std::optional<std::string> status;
    std::optional<double> code;
    std::optional<std::string> error;
    std::optional<std::string> email;
    std::optional<std::string> euid;
    std::optional<std::string> leid;
};

inline void to_json(nlohmann::json& out, const SubscriptionResponse& record)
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
    if (record.email) {
        out["email"] = *record.email;
    }
    if (record.euid) {
        out["euid"] = *record.euid;
    }
    if (record.leid) {
        out["leid"] = *record.leid;
    }
}

inline void from_json(const nlohmann::json& in, SubscriptionResponse& record)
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
    if (const auto found = in.find("email"); found != in.end() && !found->is_null()) {
        record.email = found->get<std::string>();
    } else {
        record.email.reset();
    }
    if (const auto found = in.find("euid"); found != in.end() && !found->is_null()) {
        record.euid = found->get<std::string>();
    } else {
        record.euid.reset();
    }
    if (const auto found = in.find("leid"); found != in.end() && !found->is_null()) {
        record.leid = found->get<std::string>();
    } else {
        record.leid.reset();
    }
}

} // namespace quorvane
