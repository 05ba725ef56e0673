/*
 * Reads one game-log row from JSON, requiring every member and checking its kind. The 32-bit
 * members go through int32Member, which rejects non-integers and values outside the int32 range by
 * throwing nlohmann's type_error or out_of_range.
 */
#include "analytics/gateway/LogResource.h"

#include <limits>

namespace quorvane {

namespace {
std::int32_t int32Member(const nlohmann::json& in, const char* key)
{
    const nlohmann::json& member = in.at(key);
    if (!member.is_number_integer()) {
        throw nlohmann::json::type_error::create(302, std::string(key) + " is not a whole number", &in);
    }
    // Read as int64 so the range check below compares without wrapping; for example, 3000000000
    // stays positive here and fails the upper bound.
    const std::int64_t value = member.get<std::int64_t>();
    // An unsigned member above the signed range reads as negative here.
    if (member.is_number_unsigned() && member.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()) {
        throw nlohmann::json::out_of_range::create(406, std::string(key) + " is out of range", &in);
    }
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        throw nlohmann::json::out_of_range::create(406, std::string(key) + " is out of range", &in);
    }
    return static_cast<std::int32_t>(value);
}
} // namespace

void from_json(const nlohmann::json& in, LogResource& log)
{
    const nlohmann::json& id = in.at("id");
    if (!id.is_number()) {
        throw nlohmann::json::type_error::create(302, "id is not a number", &in);
    }
    // Any number is accepted for id, whole or fractional, and it is kept as a double.
    log.id = id.get<double>();
    log.date = in.at("date").get<std::string>();
    log.duration = int32Member(in, "duration");
    log.login = in.at("login").get<std::string>();
    log.boardname = in.at("boardname").get<std::string>();
    log.level = int32Member(in, "level");
    log.sublevel = int32Member(in, "sublevel");
    log.status = int32Member(in, "status");
    log.parentUsername = in.at("parentUsername").get<std::string>();
}

} // namespace quorvane
