#pragma once
// The one UTF-8 decoder and the checks built on it, for text that comes from
// outside the program: what a user types or pastes, what other apps leave on
// a pasteboard or in a shared store, what the json writer escapes. Stateless.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

class Utf8 {
public:
    enum class DecodeStatus {
        Ok,
        // The text ends inside the sequence (every byte present fits it).
        Truncated,
        // Not UTF-8: a bad lead or continuation byte, an overlong form, a
        // surrogate or a code point above U+10FFFF.
        Invalid,
    };
    struct Decoded {
        DecodeStatus status = DecodeStatus::Invalid;
        std::uint32_t codePoint = 0;
        // Bytes of the sequence; meaningful when the status is Ok.
        std::size_t length = 0;
    };

    // Decodes the sequence starting at `index`, which must be inside `text`.
    static Decoded decode(std::string_view text, std::size_t index);
    // Well-formed UTF-8: no stray or missing continuation bytes, no overlong
    // forms, no surrogates, nothing above U+10FFFF.
    static bool isValid(std::string_view text);
    // Code points of valid text.
    static std::size_t length(std::string_view text);
    // Every letter in lower case (C.UTF-8's rules); letters without one and
    // bytes that are not UTF-8 stay as they are. How a learner's name
    // becomes her login, wherever a name is matched.
    static std::string lowercased(std::string_view text);
    // Appends the UTF-8 form of a code point up to U+10FFFF: the one encoder.
    static void append(std::string& text, std::uint32_t codePoint);
    // The characters no name or address from outside may hold: C0 and C1
    // controls and DEL, the line and paragraph separators (U+2028, U+2029),
    // and the bidirectional embeddings, overrides and isolates (U+202A to
    // U+202E, U+2066 to U+2069), which reorder what follows them on a
    // screen, in a log line or a terminal. Joiners and the bidi marks stay:
    // the scripts that need them are written with them.
    static bool isControlCharacter(std::uint32_t codePoint);
    // Whether `text` holds one; a line feed counts only when line breaks
    // are not allowed. Bytes that are not UTF-8 are passed over: validity
    // is isValid's to judge.
    static bool hasControlCharacters(std::string_view text, bool allowLineBreaks);
    // Printable ASCII only (other bytes become '?'), cut to `maxBytes`: safe
    // to write into a log line whatever the text held.
    static std::string forLog(std::string_view text, std::size_t maxBytes = 120);
    // A name from outside the program, for a log line: letters of every
    // script kept, control characters and bytes that are not UTF-8 written
    // as escapes (\n, \t, \x1B, \u0085, \u202E), a backslash doubled, cut after
    // `maxCodePoints` code points with "..." added.
    static constexpr std::size_t kMaxLoggedNameLength = 64;
    static std::string escapedForLog(std::string_view text, std::size_t maxCodePoints = kMaxLoggedNameLength);
};

} // namespace quorvane
