/*
 * Converts between the client's nlohmann JSON values and the game's json::value, with different
 * coverage in each direction. toJSON recurses through arrays and objects and keeps numbers as
 * text. toDatabaseUpdate builds one object from string members and from arrays of scalars, whose
 * elements become strings.
 */
#include "analytics/database/RemoteDatabaseValues.h"

#include <cstdio>

#include "configuration/json/array.h"
#include "configuration/json/exception.h"
#include "configuration/json/object.h"

namespace quorvane {

namespace {
constexpr const char* kTrueText = "true";
constexpr const char* kFalseText = "false";

std::string doubleText(double number)
{
    // "%f" of the largest double is about 316 characters, so 512 bytes always fit. Only six
    // decimals survive: 1e-7 prints as "0.000000".
    char text[512];
    std::snprintf(text, sizeof text, "%f", number);
    return text;
}

// The text of a scalar array element; throws for containers and null.
std::string elementText(const json::value& element)
{
    // Numbers and booleans keep their text, so [1, true, "a"] is written as ["1", "true", "a"].
    switch (element.get_kind()) {
    case json::kind::string:
    case json::kind::number:
    case json::kind::boolean:
        return element.get_text();
    default:
        throw json::invalid_type_cast();
    }
}
} // namespace

json::value RemoteDatabaseValues::toJSON(const nlohmann::json& databaseValue)
{
    switch (databaseValue.type()) {
    case nlohmann::json::value_t::number_integer:
        // Signed and unsigned are handled apart, so 18446744073709551615 keeps its exact digits.
        return json::value(json::kind::number, std::to_string(databaseValue.get<std::int64_t>()));
    case nlohmann::json::value_t::number_unsigned:
        return json::value(json::kind::number, std::to_string(databaseValue.get<std::uint64_t>()));
    case nlohmann::json::value_t::number_float:
        return json::value(json::kind::number, doubleText(databaseValue.get<double>()));
    case nlohmann::json::value_t::boolean:
        return json::value(json::kind::boolean, databaseValue.get<bool>() ? kTrueText : kFalseText);
    case nlohmann::json::value_t::string:
        return json::value(json::kind::string, databaseValue.get<std::string>());
    case nlohmann::json::value_t::array: {
        json::array elements;
        for (const nlohmann::json& element : databaseValue) {
            elements.push_back(toJSON(element));
        }
        return json::value(std::move(elements));
    }
    case nlohmann::json::value_t::object: {
        json::object members;
        for (const auto& [key, member] : databaseValue.items()) {
            members.insert(key, toJSON(member));
        }
        return json::value(std::move(members));
    }
    default:
        // Null and any other kind not listed become an empty string.
        return json::value(json::kind::string, "");
    }
}

nlohmann::json RemoteDatabaseValues::toDatabaseUpdate(const std::map<std::string, json::value>& values)
{
    // Starts as an empty object, so input with no string or array members gives {}.
    nlohmann::json update = nlohmann::json::object();
    for (const auto& [key, member] : values) {
        if (member.get_kind() == json::kind::string) {
            update[key] = member.get_text();
        } else if (member.get_kind() == json::kind::array) {
            nlohmann::json texts = nlohmann::json::array();
            for (const json::value& element : member.get_array()) {
                // A throw here leaves the partial update unreturned, so the caller writes nothing.
                texts.push_back(elementText(element));
            }
            update[key] = std::move(texts);
        }
    }
    return update;
}

} // namespace quorvane
