/*
 * Key lookup and insertion for a JSON object's member map. at throws invalid_index for a missing
 * key rather than adding one, and insert never replaces a member.
 */
#include "configuration/json/object.h"

#include <utility>

#include "configuration/json/exception.h"

namespace json {

bool object::contains(const std::string& key) const
{
    return members.find(key) != members.end();
}

value& object::at(const std::string& key)
{
    auto found = members.find(key);
    if (found == members.end()) {
        throw invalid_index();
    }
    return found->second;
}

const value& object::at(const std::string& key) const
{
    auto found = members.find(key);
    if (found == members.end()) {
        throw invalid_index();
    }
    return found->second;
}

bool object::insert(std::string key, value member)
{
    // try_emplace leaves an existing key's member unchanged.
    return members.try_emplace(std::move(key), std::move(member)).second;
}

} // namespace json
