#pragma once
// The JSON writer: turns values into compact JSON text (no white space).
// Object members come out in the map's own order. With `escapeNonAscii` set,
// text is decoded as UTF-8 and everything from U+0080 up is written as "\u"
// escapes; with it clear (what the game uses) UTF-8 bytes pass through.
#include <string>

#include "configuration/json/value.h"

namespace json {

// Throws invalid_utf8_string (flag set, text not UTF-8) and nesting_too_deep
// (containers nested deeper than max_nesting_depth, or containing
// themselves), with position -1.
std::string write_value(const value& root, bool escapeNonAscii);
// Writes the array as an array value.
std::string to_string(const array& elements, bool escapeNonAscii);
// The escaping applied to strings and keys, without the surrounding quotes.
std::string escape_string(const std::string& text, bool escapeNonAscii);

} // namespace json
