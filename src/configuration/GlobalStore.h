#pragma once
// The global store of the shared configuration: one named persistent
// pasteboard per key, holding the value as UTF-8 text under a pasteboard
// type of the same name, readable by the maker's other apps.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Pasteboard.h"

namespace quorvane::configuration {

// The text of the pasteboard `name`; the empty string when there is no such
// pasteboard, it holds nothing of type `name`, or its data is not UTF-8.
// `maxBytes` bounds the value before it is read or decoded (an address);
// a file beyond it reads as nothing, named in one log line.
std::string getGlobalValue(const std::string& name, std::uintmax_t maxBytes = Pasteboard::kMaxFileBytes);
// The same, but nullopt when the pasteboard is there and cannot be read now
// (a sibling app may be writing it) or its data is not UTF-8: that is not
// the same as holding nothing.
std::optional<std::string> readGlobalValue(const std::string& name,
                                           std::uintmax_t maxBytes = Pasteboard::kMaxFileBytes);
// Creates the pasteboard when missing, makes it persistent and replaces its
// contents with `value` under type `name`. A value that is not UTF-8 is not
// written (logged).
void setGlobalValue(const std::string& name, const std::string& value);

} // namespace quorvane::configuration
