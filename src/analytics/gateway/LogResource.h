#pragma once
// One uploaded row of the game log as the web service shapes it: who played
// which board and level, when, for how long and how it ended. Plain data;
// every member is required.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace quorvane {

class LogResource {
public:
    friend void to_json(nlohmann::json& out, const LogResource& log)
    {
        out = nlohmann::json{{"id", log.id},
                             {"date", log.date},
                             {"duration", log.duration},
                             {"login", log.login},
                             {"boardname", log.boardname},
                             {"level", log.level},
                             {"sublevel", log.sublevel},
                             {"status", log.status},
                             {"parentUsername", log.parentUsername}};
    }
    // Throws nlohmann::json::exception for a missing member or a wrong kind
    // (a 32-bit member must be a whole number in range).
    friend void from_json(const nlohmann::json& in, LogResource& log);

    double id = 0;
    std::string date;
    std::int32_t duration = 0;
    std::string login;
    std::string boardname;
    std::int32_t level = 0;
    std::int32_t sublevel = 0;
    std::int32_t status = 0;
    std::string parentUsername;
};

} // namespace quorvane
