/*
 * Parses one JSON value from a byte range by recursive descent. readValue dispatches on the first
 * non-white-space byte to the readers for strings, arrays, objects, keywords and numbers, and
 * these call back into readValue for nested members. One cursor moves only forward through [begin,
 * end), so each reader starts where the last one stopped. A depth counter, raised on entering and
 * lowered on leaving a container, caps nesting. Every error goes through fail, which reports the
 * byte offset from begin.
 */
#include "configuration/json/reader.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "configuration/json/array.h"
#include "configuration/json/exception.h"
#include "configuration/json/object.h"
#include "platform/foundation/Utf8.h"

namespace json {
namespace {

// UTF-16 surrogate bounds: high units run from 0xD800 up to just below 0xDC00, and low units run
// from 0xDC00 through 0xDFFF.
constexpr unsigned highSurrogateFirst = 0xD800;
constexpr unsigned lowSurrogateFirst = 0xDC00;
constexpr unsigned lowSurrogateLast = 0xDFFF;

bool isWhiteSpace(char byte)
{
    switch (byte) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
        return true;
    default:
        return false;
    }
}

bool isDigit(char byte)
{
    return byte >= '0' && byte <= '9';
}

// Answers 0 to 15 for a hex digit of either case, and -1 so the caller can report the byte.
int hexDigitValue(char byte)
{
    if (byte >= '0' && byte <= '9') {
        return byte - '0';
    }
    if (byte >= 'a' && byte <= 'f') {
        return byte - 'a' + 10;
    }
    if (byte >= 'A' && byte <= 'F') {
        return byte - 'A' + 10;
    }
    return -1;
}

class Reader {
public:
    Reader(const char* begin, const char* end) : begin(begin), cursor(begin), end(end) {}

    value readValue()
    {
        skipWhiteSpace();
        // With nothing left to read, readNumber throws invalid_number at the end, which is how an
        // empty or all-white-space input fails.
        if (atEnd()) {
            return readNumber();
        }
        switch (*cursor) {
        case '"':
            return value(kind::string, readString());
        case '[':
            return readArray();
        case '{':
            return readObject();
        case 't':
            return readKeyword("true", kind::boolean);
        case 'f':
            return readKeyword("false", kind::boolean);
        case 'n':
            return readKeyword("null", kind::null);
        default:
            return readNumber();
        }
    }

private:
    bool atEnd() const { return cursor == end; }

    // Clamps the offset so that very large inputs still report a position: an offset of
    // 3,000,000,000 becomes 2,147,483,647.
    template <typename Error>
    [[noreturn]] void fail(const char* where) const
    {
        auto offset = where - begin;
        if (offset > std::numeric_limits<std::int32_t>::max()) {
            offset = std::numeric_limits<std::int32_t>::max();
        }
        throw Error(static_cast<std::int32_t>(offset));
    }

    void skipWhiteSpace()
    {
        while (!atEnd() && isWhiteSpace(*cursor)) {
            ++cursor;
        }
    }

    void enterContainer()
    {
        // Counted before the opening byte is consumed, so the error points at the bracket or brace
        // that goes one level too deep.
        if (++depth > max_nesting_depth) {
            fail<nesting_too_deep>(cursor);
        }
    }

    value readObject()
    {
        skipWhiteSpace();
        if (atEnd() || *cursor != '{') {
            fail<brace_expected>(cursor);
        }
        enterContainer();
        ++cursor;
        auto members = std::make_shared<object>();
        skipWhiteSpace();
        // An empty object is closed at once; otherwise a key must follow, so a trailing comma as
        // in {"a":1,} fails with string_expected at the brace.
        if (!atEnd() && *cursor == '}') {
            ++cursor;
        } else {
            while (true) {
                std::string key = readString();
                skipWhiteSpace();
                if (atEnd() || *cursor != ':') {
                    fail<colon_expected>(cursor);
                }
                ++cursor;
                // A repeated key keeps its first value, but the later value is still parsed and so
                // must be valid JSON.
                members->insert(std::move(key), readValue());
                if (!readSeparator('}')) {
                    break;
                }
            }
        }
        --depth;
        return value(std::move(members));
    }

    value readArray()
    {
        skipWhiteSpace();
        if (atEnd() || *cursor != '[') {
            fail<bracket_expected>(cursor);
        }
        enterContainer();
        ++cursor;
        auto elements = std::make_shared<array>();
        skipWhiteSpace();
        // Each element is followed by a separator: in [1,] the comma is consumed, then readValue
        // finds ']' and readNumber rejects it with invalid_number.
        if (!atEnd() && *cursor == ']') {
            ++cursor;
        } else {
            do {
                elements->push_back(readValue());
            } while (readSeparator(']'));
        }
        --depth;
        return value(std::move(elements));
    }

    // After a member or element: true on ",", false on the closing byte.
    bool readSeparator(char closing)
    {
        skipWhiteSpace();
        if (!atEnd() && *cursor == ',') {
            ++cursor;
            return true;
        }
        if (!atEnd() && *cursor == closing) {
            ++cursor;
            return false;
        }
        // The error kind follows the container: a missing comma or closer throws brace_expected in
        // an object and bracket_expected in an array.
        if (closing == '}') {
            fail<brace_expected>(cursor);
        }
        fail<bracket_expected>(cursor);
    }

    std::string readString()
    {
        skipWhiteSpace();
        if (atEnd() || *cursor != '"') {
            fail<string_expected>(cursor);
        }
        ++cursor;
        std::string text;
        while (true) {
            if (atEnd()) {
                fail<quote_expected>(cursor);
            }
            char byte = *cursor;
            if (byte == '"') {
                ++cursor;
                return text;
            }
            // A raw line feed inside quotes throws quote_expected at the line feed; every other
            // byte, multi-byte UTF-8 included, is copied unchanged.
            if (byte == '\n') {
                fail<quote_expected>(cursor);
            }
            ++cursor;
            if (byte == '\\') {
                readEscape(text);
            } else {
                text += byte;
            }
        }
    }

    // The cursor is past the backslash.
    void readEscape(std::string& text)
    {
        if (atEnd()) {
            fail<quote_expected>(cursor);
        }
        char letter = *cursor++;
        switch (letter) {
        case 'b':
            text += '\b';
            break;
        case 'f':
            text += '\f';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case 'u':
            // cursor - 2 is the backslash, so a lone low surrogate is reported where its escape
            // begins.
            quorvane::Utf8::append(text, readUnicodeEscape(cursor - 2));
            break;
        // '"', '/', '\\'; any other escaped byte is kept as it is, too.
        default:
            text += letter;
            break;
        }
    }

    // The cursor is past "\u"; answers the code point of one escape or of a
    // surrogate pair of escapes.
    std::uint32_t readUnicodeEscape(const char* escapeStart)
    {
        std::uint32_t unit = readCodeUnit();
        if (unit >= lowSurrogateFirst && unit <= lowSurrogateLast) {
            fail<invalid_unicode_character>(escapeStart);
        }
        if (unit < highSurrogateFirst || unit > lowSurrogateLast) {
            return unit;
        }

        if (atEnd() || *cursor != '\\') {
            fail<utf16_surrogate_expected>(cursor);
        }
        const char* lowStart = cursor;
        if (cursor + 1 == end || cursor[1] != 'u') {
            fail<utf16_surrogate_expected>(cursor + 1);
        }
        cursor += 2;
        std::uint32_t low = readCodeUnit();
        if (low < lowSurrogateFirst || low > lowSurrogateLast) {
            fail<invalid_unicode_character>(lowStart);
        }
        return ((unit - highSurrogateFirst) << 10) + (low - lowSurrogateFirst) + 0x10000;
    }

    std::uint32_t readCodeUnit()
    {
        // With fewer than four bytes left, this fails at the end of the range before any digit is
        // read, so the loop never reads past end.
        if (end - cursor < 4) {
            fail<hex_character_expected>(end);
        }
        std::uint32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            int digit = hexDigitValue(*cursor);
            if (digit < 0) {
                fail<invalid_unicode_character>(cursor);
            }
            unit = unit * 16 + static_cast<std::uint32_t>(digit);
            ++cursor;
        }
        return unit;
    }

    // The byte after the keyword is deliberately not examined.
    value readKeyword(std::string_view word, kind keywordKind)
    {
        // Only the first byte was seen by readValue. A later mismatch, as in "tru", throws
        // boolean_expected for true or false and keyword_expected for null, at the byte that
        // differs.
        for (char expected : word) {
            if (atEnd() || *cursor != expected) {
                if (keywordKind == kind::boolean) {
                    fail<boolean_expected>(cursor);
                }
                fail<keyword_expected>(cursor);
            }
            ++cursor;
        }
        return value(keywordKind, std::string(word));
    }

    value readNumber()
    {
        const char* start = cursor;
        if (!atEnd() && *cursor == '-') {
            ++cursor;
        }
        // A leading 0 is taken alone: a top-level "012" reads as "0" with "12" left unexamined,
        // and inside [012] the 1 fails as bracket_expected.
        if (!atEnd() && *cursor == '0') {
            ++cursor;
        } else if (!atEnd() && isDigit(*cursor)) {
            skipDigits();
        } else {
            fail<invalid_number>(cursor);
        }
        if (!atEnd() && *cursor == '.') {
            ++cursor;
            requireDigits();
        }
        if (!atEnd() && (*cursor == 'e' || *cursor == 'E')) {
            ++cursor;
            if (!atEnd() && (*cursor == '+' || *cursor == '-')) {
                ++cursor;
            }
            requireDigits();
        }
        // Stores the exact spelling from sign to last exponent digit, for example "-1.5e+3",
        // without conversion.
        return value(kind::number, std::string(start, cursor));
    }

    void requireDigits()
    {
        if (atEnd() || !isDigit(*cursor)) {
            fail<invalid_number>(cursor);
        }
        skipDigits();
    }

    void skipDigits()
    {
        while (!atEnd() && isDigit(*cursor)) {
            ++cursor;
        }
    }

    const char* begin;
    const char* cursor;
    const char* end;
    int depth = 0;
};

} // namespace

value parse(const char* begin, const char* end)
{
    // A null start or an inverted range is read as empty, so parsing fails with invalid_number at
    // that position.
    if (begin == nullptr || end < begin) {
        end = begin;
    }
    return Reader(begin, end).readValue();
}

value parse(std::string_view text)
{
    return parse(text.data(), text.data() + text.size());
}

} // namespace json
