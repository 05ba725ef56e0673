#pragma once
// One pending leaderboard submission: its id (two entries with the same id
// are the same submission), the values to submit and how often it was
// tried. Plain data; the last two may be absent and are then left out of
// the JSON text too.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace quorvane {

class LeaderboardEntry {
public:
    std::string id;
    std::optional<nlohmann::json> parameters; // an object
    std::optional<std::int64_t> retries;

    // A missing or non-text "id", non-object "parameters" or non-integer
    // "retries" throws nlohmann::json::exception.
    friend void to_json(nlohmann::json& out, const LeaderboardEntry& entry)
    {
        out = nlohmann::json{{"id", entry.id}};
        if (entry.parameters) {
            out["parameters"] = *entry.parameters;
        }
        if (entry.retries) {
            out["retries"] = *entry.retries;
        }
    }
    friend void from_json(const nlohmann::json& in, LeaderboardEntry& entry)
    {
        entry.id = in.at("id").get<std::string>();
        entry.parameters.reset();
        entry.retries.reset();
        if (const auto found = in.find("parameters"); found != in.end()) {
            if (!found->is_object()) {
                throw nlohmann::json::type_error::create(302, "parameters is not an object", &in);
            }
            entry.parameters = *found;
        }
        if (const auto found = in.find("retries"); found != in.end()) {
            if (!found->is_number_integer()) {
                throw nlohmann::json::type_error::create(302, "retries is not a whole number", &in);
            }
            entry.retries = found->get<std::int64_t>();
        }
    }
};

} // namespace quorvane
