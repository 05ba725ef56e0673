/*
 * Implements the Utf8 helpers around one decoder. decode reads one sequence and classifies it;
 * isValid, lowercased, hasControlCharacters and escapedForLog all walk the text by calling it and
 * stepping by the decoded length, or by one byte when the status is not Ok. append is the matching
 * encoder, used by lowercased to write the lowered code points back. length and forLog work byte
 * by byte without decoding. The only shared state is the C.UTF-8 locale, created lazily for
 * lower-casing.
 */
#include "platform/foundation/Utf8.h"

#include <cctype>
#include <cstdio>
#include <locale.h>
#include <wctype.h>

namespace quorvane {
namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

// Reads the lead byte to learn the sequence length, then folds six bits from each continuation
// byte into the code point. Example: C3 A9 gives length 2 and a start of 0x03, then (0x03 << 6) |
// 0x29 = 0xE9.
Utf8::Decoded Utf8::decode(std::string_view text, std::size_t index)
{
    const auto lead = static_cast<unsigned char>(text[index]);
    if (lead < 0x80) {
        return {DecodeStatus::Ok, lead, 1};
    }
    std::size_t length;
    std::uint32_t codePoint;
    std::uint32_t smallest;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        // A stray continuation byte (10xxxxxx) or a byte of 0xF8 and above starts no sequence; the
        // default Decoded is Invalid with length 0.
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (index + i >= text.size()) {
            return {DecodeStatus::Truncated, 0, 0};
        }
        const auto byte = static_cast<unsigned char>(text[index + i]);
        if (!isContinuation(byte)) {
            return {};
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // `smallest` rejects overlong forms: C0 80 decodes to 0, below 0x80, so it is Invalid. Leads
    // F5 to F7 pass the mask but give values above 0x10FFFF.
    if (codePoint < smallest || surrogate || codePoint > 0x10FFFF) {
        return {};
    }
    return {DecodeStatus::Ok, codePoint, length};
}

namespace {
std::uint32_t lowercasedCodePoint(std::uint32_t codePoint)
{
    // Created once, on the first call, and kept for the process. If the locale cannot be made,
    // only code points below 0x80 go through std::tolower and the rest stay as they are.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (!utf8) {
        return codePoint < 0x80 ? static_cast<std::uint32_t>(std::tolower(static_cast<int>(codePoint))) : codePoint;
    }
    return static_cast<std::uint32_t>(towlower_l(static_cast<wint_t>(codePoint), utf8));
}

} // namespace

// Picks the form by range. Example: U+00E9 gives 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80 | 0x29 =
// 0xA9.
void Utf8::append(std::string& text, std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}
std::string Utf8::lowercased(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size();) {
        const Decoded decoded = decode(text, index);
        // A byte that starts no valid sequence is copied unchanged, and the scan moves on by one
        // byte.
        if (decoded.status != DecodeStatus::Ok) {
            result += text[index++];
            continue;
        }
        append(result, lowercasedCodePoint(decoded.codePoint));
        index += decoded.length;
    }
    return result;
}

bool Utf8::isValid(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const Decoded decoded = decode(text, i);
        if (decoded.status != DecodeStatus::Ok) {
            return false;
        }
        i += decoded.length;
    }
    return true;
}

// Counts the bytes that are not continuation bytes, which is one per sequence in valid text,
// without decoding.
std::size_t Utf8::length(std::string_view text)
{
    std::size_t count = 0;
    for (char ch : text) {
        if (!isContinuation(static_cast<unsigned char>(ch))) {
            ++count;
        }
    }
    return count;
}

bool Utf8::isControlCharacter(std::uint32_t codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0) || codePoint == 0x2028 || codePoint == 0x2029
        || (codePoint >= 0x202A && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069);
}

bool Utf8::hasControlCharacters(std::string_view text, bool allowLineBreaks)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const Decoded decoded = decode(text, i);
        if (decoded.status != DecodeStatus::Ok) {
            // Truncated and Invalid both carry length 0, so the scan steps past the bad byte by
            // hand and resumes at the next one.
            ++i;
            continue;
        }
        if (isControlCharacter(decoded.codePoint) && !(decoded.codePoint == '\n' && allowLineBreaks)) {
            return true;
        }
        i += decoded.length;
    }
    return false;
}

std::string Utf8::forLog(std::string_view text, std::size_t maxBytes)
{
    std::string safe;
    const std::size_t kept = text.size() < maxBytes ? text.size() : maxBytes;
    safe.reserve(kept + 3);
    for (std::size_t i = 0; i < kept; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        safe.push_back(byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?');
    }
    if (kept < text.size()) {
        safe += "...";
    }
    return safe;
}

std::string Utf8::escapedForLog(std::string_view text, std::size_t maxCodePoints)
{
    std::string safe;
    std::size_t index = 0;
    std::size_t codePoints = 0;
    char escape[16];
    while (index < text.size()) {
        // The cap is checked before the next code point is read, so "..." is added only when text
        // remains beyond it. Each undecodable byte counts as one code point.
        if (codePoints == maxCodePoints) {
            safe += "...";
            break;
        }
        ++codePoints;
        const Decoded decoded = decode(text, index);
        if (decoded.status != DecodeStatus::Ok) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[index]));
            safe += escape;
            ++index;
            continue;
        }
        const std::uint32_t code = decoded.codePoint;
        // The backslash is doubled first, so an escape written here cannot be mistaken for the
        // same characters in the name.
        if (code == '\\') {
            safe += "\\\\";
        } else if (code == '\n') {
            safe += "\\n";
        } else if (code == '\r') {
            safe += "\\r";
        } else if (code == '\t') {
            safe += "\\t";
        } else if (code < 0x20 || code == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(code));
            safe += escape;
        } else if (isControlCharacter(code)) {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(code));
            safe += escape;
        } else {
            safe.append(text.substr(index, decoded.length));
        }
        index += decoded.length;
    }
    return safe;
}

} // namespace quorvane
