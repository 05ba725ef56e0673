#pragma once
// The local store of the shared configuration: this app's own user defaults,
// used as a plain string store. An absent value reads as the empty string.
#include <string>

namespace quorvane::configuration {

// The user-defaults string for the key (a number reads as its decimal text);
// the empty string when there is none or it has no string form.
std::string getLocalValue(const std::string& key);
// Stores the value as a string and writes the user defaults through at once.
// A value that is not UTF-8 is not stored (logged).
void setLocalValue(const std::string& key, const std::string& value);
// Removes the key and writes the user defaults through at once.
void removeLocalValue(const std::string& key);

} // namespace quorvane::configuration
