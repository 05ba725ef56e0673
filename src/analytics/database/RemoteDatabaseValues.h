#pragma once
// The two conversions between the database client's values and the game's
// own JSON values: everything a read can answer, and the members an update
// of several children may carry (strings, and arrays of scalars written as
// arrays of strings). Stateless.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "configuration/json/value.h"

namespace quorvane {

class RemoteDatabaseValues {
public:
    // Integers as their decimal text, doubles in the C "%f" form, maps in
    // key order; no value, and any kind not listed, as an empty string.
    static json::value toJSON(const nlohmann::json& databaseValue);
    // The members as one update. Numbers, booleans, objects and nulls are
    // left out; an array with an object, array or null element throws
    // json::invalid_type_cast before anything is converted further.
    static nlohmann::json toDatabaseUpdate(const std::map<std::string, json::value>& values);
};

} // namespace quorvane
