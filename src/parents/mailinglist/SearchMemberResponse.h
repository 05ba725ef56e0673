#pragma once
// A mailing list's answer to a member search.
// A record of the mailing-list interface's answers, read from and written
// to JSON under the keys of its fields' names; nothing in the game sends
// the requests that give them yet. A missing required key throws
// nlohmann::json::exception; a missing optional one stays empty.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "parents/mailinglist/EmailMatches.h"

namespace quorvane {

struct SearchMemberResponse {
    bool isSubscribedToAnyList() const { return exact_matches.isSubscribedToAnyList(); }

    EmailMatches exact_matches;
};

inline void to_json(nlohmann::json& out, const SearchMemberResponse& record)
{
    out = nlohmann::json::object();
    out["exact_matches"] = record.exact_matches;
}

inline void from_json(const nlohmann::json& in, SearchMemberResponse& record)
{
    record.exact_matches = in.at("exact_matches").get<EmailMatches>();
}

} // namespace quorvane
