/*
 * Converts loosely typed JSON frame values into numbers, flags and strings. Numbers come from the
 * leading numeric part of a number's or string's text, and non-finite results read as 0. Ints
 * truncate and then clamp to the int range. Flags accept booleans, nonzero numbers, and strings
 * whose first significant character is Y, T or a nonzero digit. Strings pass only when the value
 * is a string.
 */
#include "story/frames/FrameValue.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace quorvane {

namespace {
bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits starting at `at`; returns the index after them.
std::size_t skipDigits(std::string_view text, std::size_t at)
{
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at;
}
} // namespace

double FrameValue::leadingNumber(std::string_view text)
{
    std::size_t at = 0;
    // Leading whitespace is skipped, and start is set after it, so the whitespace is not part of
    // the parsed span.
    while (at < text.size() && isBlank(text[at])) {
        ++at;
    }
    const std::size_t start = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    const std::size_t integerStart = at;
    at = skipDigits(text, at);
    bool hasDigits = at > integerStart;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fractionStart = at + 1;
        const std::size_t fractionEnd = skipDigits(text, fractionStart);
        // A dot counts only with a digit before or after it, so "5." reads 5, ".5" reads 0.5 and a
        // lone "." is no number.
        if (fractionEnd > fractionStart || hasDigits) {
            hasDigits = hasDigits || fractionEnd > fractionStart;
            at = fractionEnd;
        }
    }
    // Text with no digits, such as "abc" or "-", reads as 0.
    if (!hasDigits) {
        return 0.0;
    }
    // An exponent counts only when digits follow it ("2e" reads as 2).
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        const std::size_t exponentEnd = skipDigits(text, exponent);
        if (exponentEnd > exponent) {
            at = exponentEnd;
        }
    }
    // The scanned span holds only what strtod reads the same way (no hex, no "inf").
    const std::string number(text.substr(start, at - start));
    // strtod parses only the scanned copy, so it cannot read past the numeric part: "12px" gives
    // 12.
    const double result = std::strtod(number.c_str(), nullptr);
    // Overflow such as "1e999" makes strtod return infinity, which is turned into 0.
    return std::isfinite(result) ? result : 0.0;
}

double FrameValue::toDouble(const json::value& value)
{
    switch (value.get_kind()) {
    case json::kind::number:
    case json::kind::string:
        // Numbers are read through their text as well, so both kinds follow one parsing rule.
        return leadingNumber(value.get_text());
    case json::kind::boolean:
        return value.get_boolean() ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

int FrameValue::toInt(const json::value& value)
{
    // Truncates toward zero first, so -2.7 becomes -2; then clamps, so 3e9 becomes the largest
    // int.
    const double number = std::trunc(toDouble(value));
    if (number >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (number <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(number);
}

bool FrameValue::toBool(const json::value& value)
{
    switch (value.get_kind()) {
    case json::kind::boolean:
        return value.get_boolean();
    case json::kind::number:
        return toDouble(value) != 0.0;
    case json::kind::string:
        break;
    default:
        return false;
    }
    // For strings, after blanks, one sign and any leading zeros, the first remaining character
    // decides: "007", "yes" and "True" are true, while "no", "-0" and even "0.5" (the '.' decides)
    // are false.
    const std::string& text = value.get_text();
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at])) {
        ++at;
    }
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    while (at < text.size() && text[at] == '0') {
        ++at;
    }
    // Empty, blank or all-zero text is false.
    if (at >= text.size()) {
        return false;
    }
    const char first = text[at];
    return first == 'Y' || first == 'y' || first == 'T' || first == 't' || (first >= '1' && first <= '9');
}

std::optional<std::string> FrameValue::toString(const json::value& value)
{
    if (value.get_kind() != json::kind::string) {
        return std::nullopt;
    }
    // No conversion: numbers and booleans give nothing rather than their text.
    return value.get_text();
}

} // namespace quorvane
