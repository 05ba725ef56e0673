#pragma once
// Checks on UTF-8 text that comes from outside the program: what a user
// types or pastes, what is put on the clipboard. Used by the text controls
// and the share action; stateless.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {

class Utf8 {
public:
    // Well-formed UTF-8: no stray or missing continuation bytes, no overlong
    // forms, no surrogates, nothing above U+10FFFF.
    static bool isValid(std::string_view text);
    // Code points of valid text.
    static std::size_t length(std::string_view text);
    // C0 and C1 control characters and DEL; a line feed counts only when
    // line breaks are not allowed. Expects valid text.
    static bool hasControlCharacters(std::string_view text, bool allowLineBreaks);
    // Printable ASCII only (other bytes become '?'), cut to `maxBytes`: safe
    // to write into a log line whatever the text held.
    static std::string forLog(std::string_view text, std::size_t maxBytes = 120);
};

} // namespace quorvane
