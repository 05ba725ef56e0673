#include "configuration/json/writer.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "configuration/json/array.h"
#include "configuration/json/exception.h"
#include "configuration/json/object.h"
#include "platform/foundation/Utf8.h"

namespace json {
namespace {

// Answers false for a byte that has no short escape and is copied as it is.
bool appendAsciiEscape(std::string& out, char byte)
{
    switch (byte) {
    case '\b':
        out += "\\b";
        return true;
    case '\t':
        out += "\\t";
        return true;
    case '\n':
        out += "\\n";
        return true;
    case '\f':
        out += "\\f";
        return true;
    case '\r':
        out += "\\r";
        return true;
    case '"':
        out += "\\\"";
        return true;
    case '\\':
        out += "\\\\";
        return true;
    default:
        return false;
    }
}

void appendUnitEscape(std::string& out, std::uint32_t unit)
{
    char digits[8];
    // Six characters plus the terminator fit the eight-byte buffer, and masking to 16 bits keeps
    // the output to exactly four hex digits.
    std::snprintf(digits, sizeof digits, "\\u%04X", static_cast<unsigned>(unit & 0xFFFF));
    out += digits;
}

void appendCodePointEscape(std::string& out, std::uint32_t codePoint)
{
    if (codePoint < 0x10000) {
        appendUnitEscape(out, codePoint);
        return;
    }
    std::uint32_t offset = codePoint - 0x10000;
    appendUnitEscape(out, 0xD800 + (offset >> 10));
    appendUnitEscape(out, 0xDC00 + (offset & 0x3FF));
}

// Writes the UTF-8 sequence at `index` as escapes, advancing `index` past
// it. What is not UTF-8 is refused, so every escape written reads back.
// Answers false when the text ends inside the sequence: nothing more is written.
bool appendEscapedSequence(std::string& out, const std::string& text, std::size_t& index)
{
    const quorvane::Utf8::Decoded decoded = quorvane::Utf8::decode(text, index);
    // A sequence cut off by the end of the text is not an error here; appendEscaped stops, and
    // those last bytes are not written.
    if (decoded.status == quorvane::Utf8::DecodeStatus::Truncated) {
        return false;
    }
    if (decoded.status != quorvane::Utf8::DecodeStatus::Ok) {
        throw invalid_utf8_string();
    }
    appendCodePointEscape(out, decoded.codePoint);
    index += decoded.length;
    return true;
}

void appendEscaped(std::string& out, const std::string& text, bool escapeNonAscii)
{
    std::size_t index = 0;
    while (index < text.size()) {
        char byte = text[index];
        // Bytes from 0x80 start or continue a UTF-8 sequence. Decoding advances index past the
        // whole sequence, so continue skips the ++index below.
        if (escapeNonAscii && static_cast<unsigned char>(byte) >= 0x80) {
            if (!appendEscapedSequence(out, text, index)) {
                return;
            }
            continue;
        }
        // Without escapeNonAscii, bytes from 0x80 and control bytes without a short escape are
        // copied unchanged.
        if (!appendAsciiEscape(out, byte)) {
            out += byte;
        }
        ++index;
    }
}

class Writer {
public:
    explicit Writer(bool escapeNonAscii) : escapeNonAscii(escapeNonAscii) {}

    void writeValue(const value& item)
    {
        switch (item.get_kind()) {
        case kind::string:
            writeString(item.get_text());
            break;
        case kind::number:
        case kind::null:
            out += item.get_text();
            break;
        case kind::boolean:
            // Normalizes the boolean: any text other than "true" is written as false.
            out += item.get_text() == "true" ? "true" : "false";
            break;
        case kind::object:
            writeObject(item.get_object());
            break;
        case kind::array:
            writeArray(item.get_array());
            break;
        }
    }

    void writeArray(const array& elements)
    {
        enterContainer();
        out += '[';
        bool first = true;
        // Commas go only between elements, never before the first or after the last.
        for (const value& element : elements) {
            if (!first) {
                out += ',';
            }
            first = false;
            writeValue(element);
        }
        out += ']';
        --depth;
    }

    std::string out;

private:
    void writeObject(const object& members)
    {
        enterContainer();
        out += '{';
        bool first = true;
        // Members come out in the unordered map's iteration order, which need not match the order
        // in which they were inserted or parsed.
        for (const auto& [key, member] : members) {
            if (!first) {
                out += ',';
            }
            first = false;
            writeString(key);
            out += ':';
            writeValue(member);
        }
        out += '}';
        --depth;
    }

    void writeString(const std::string& text)
    {
        out += '"';
        appendEscaped(out, text, escapeNonAscii);
        out += '"';
    }

    // Also stops a container that holds itself, which would never end.
    void enterContainer()
    {
        // Depth counts the open containers on the current path. A container reached through itself
        // by shared pointers keeps raising it until the 513th level throws.
        if (++depth > max_nesting_depth) {
            throw nesting_too_deep();
        }
    }

    bool escapeNonAscii;
    int depth = 0;
};

} // namespace

std::string write_value(const value& root, bool escapeNonAscii)
{
    Writer writer(escapeNonAscii);
    writer.writeValue(root);
    return std::move(writer.out);
}

std::string to_string(const array& elements, bool escapeNonAscii)
{
    Writer writer(escapeNonAscii);
    writer.writeArray(elements);
    return std::move(writer.out);
}

std::string escape_string(const std::string& text, bool escapeNonAscii)
{
    std::string out;
    // Reserves the unescaped length, since escapes can only make the result longer.
    out.reserve(text.size());
    appendEscaped(out, text, escapeNonAscii);
    return out;
}

} // namespace json
