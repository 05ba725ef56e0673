#pragma once
// A JSON object: an unordered hash map from key bytes to values. Iteration
// follows the map, not insertion, and a key is held once: inserting a key
// that is present keeps the first value. Shared between the values that hold
// it.
#include <cstddef>
#include <string>
#include <unordered_map>

#include "configuration/json/value.h"

namespace json {

class object {
public:
    using map_type = std::unordered_map<std::string, value>;
    using const_iterator = map_type::const_iterator;
    using iterator = map_type::iterator;

    bool contains(const std::string& key) const;
    // The member for `key`; invalid_index when absent.
    value& at(const std::string& key);
    const value& at(const std::string& key) const;
    // Adds the member unless the key is present; true when it was added.
    bool insert(std::string key, value member);

    std::size_t size() const { return members.size(); }
    bool empty() const { return members.empty(); }
    iterator begin() { return members.begin(); }
    iterator end() { return members.end(); }
    const_iterator begin() const { return members.begin(); }
    const_iterator end() const { return members.end(); }

private:
    map_type members;
};

} // namespace json
