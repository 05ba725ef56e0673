#pragma once
// The members a member search matched exactly.
// A record of the mailing-list interface's answers, read from and written
// to JSON under the keys of its fields' names; nothing in the game sends
// the requests that give them yet. A missing required key throws
// nlohmann::json::exception; a missing optional one stays empty.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "parents/mailinglist/SubscriptionResponse.h"

namespace quorvane {

struct EmailMatches {
    // Whether a member's status is exactly "subscribed" (case matters).
    bool isSubscribedToAnyList() const
    {
        return std::any_of(members.begin(), members.end(), [](const SubscriptionResponse& member) {
            return member.status && *member.status == kSubscribedStatus;
        });
    }
    static constexpr const char* kSubscribedStatus = "subscribed";

    std::vector<SubscriptionResponse> members;
};

inline void to_json(nlohmann::json& out, const EmailMatches& record)
{
    out = nlohmann::json::object();
    out["members"] = record.members;
}

inline void from_json(const nlohmann::json& in, EmailMatches& record)
{
    record.members = in.at("members").get<std::vector<SubscriptionResponse>>();
}

} // namespace quorvane
