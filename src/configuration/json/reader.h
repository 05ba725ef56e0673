#pragma once
// The JSON reader: a single-pass recursive-descent parser over a byte range.
// It reads the first complete value and leaves whatever follows unexamined.
// Numbers, booleans and null keep their exact spelling as text. Every error
// is thrown as a json::exception subclass whose `position` is the offset at
// which reading stopped; the reader never looks outside the range.
#include <string_view>

#include "configuration/json/value.h"

namespace json {

// Reads one value from [begin, end). An empty range, or one holding only
// white space or a lone "-", throws invalid_number at its end.
value parse(const char* begin, const char* end);
value parse(std::string_view text);

} // namespace json
