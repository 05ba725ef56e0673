#pragma once
// How a frame's JSON values are read, one rule for every reader: a number may
// also come as a string holding one (its leading number, or 0), whole numbers
// are cut toward zero and kept in int range, and a boolean may come as a
// number or a numeric string. Stateless; the readers and the tip files use it.
#include <optional>
#include <string>
#include <string_view>

#include "configuration/json/value.h"

namespace quorvane {

class FrameValue {
public:
    // A number, or a string's leading number; anything else, or a value too
    // large to be finite, reads as 0.
    static double toDouble(const json::value& value);
    // As toDouble, cut toward zero and held inside int.
    static int toInt(const json::value& value);
    // true/false; a number other than 0; a string starting (after blanks, a
    // sign and zeros) with Y, y, T, t or a digit 1 to 9. Anything else is false.
    static bool toBool(const json::value& value);
    // The text of a string value; nullopt for other kinds.
    static std::optional<std::string> toString(const json::value& value);

private:
    // The number at the start of `text` after blanks; 0 when there is none.
    static double leadingNumber(std::string_view text);
};

} // namespace quorvane
