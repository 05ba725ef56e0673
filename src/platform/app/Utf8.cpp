/*
 * Byte-level UTF-8 helpers. isValid fully decodes each sequence and rejects malformed, overlong,
 * surrogate and out-of-range ones. length counts code points by lead bytes and relies on the text
 * being valid. hasControlCharacters scans for C0, DEL and C1 control characters. forLog makes a
 * printable-ASCII copy of bounded length for log lines.
 */
#include "platform/app/Utf8.h"

#include <cstdint>

namespace quorvane {
namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The byte length of the sequence starting at `lead`, 0 for a byte that cannot start one.
std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    // C0 and C1 could only start overlong two-byte forms, and F5–FF would encode values above
    // U+10FFFF, so none of them counts as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

} // namespace

bool Utf8::isValid(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t count = sequenceLength(lead);
        // A sequence cut off at the end of the text is invalid.
        if (count == 0 || i + count > text.size()) {
            return false;
        }
        // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        std::uint32_t codePoint = count == 1 ? lead : lead & (0xFF >> (count + 1));
        for (std::size_t k = 1; k < count; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if (!isContinuation(byte)) {
                return false;
            }
            codePoint = (codePoint << 6) | (byte & 0x3F);
        }
        // Two-byte overlongs are already excluded by the lead range. E0 80 80 decodes to 0 and is
        // rejected here; F4 90 80 80 gives 0x110000 and is rejected below.
        const bool overlong = (count == 3 && codePoint < 0x800) || (count == 4 && codePoint < 0x10000);
        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        if (overlong || surrogate || codePoint > 0x10FFFF) {
            return false;
        }
        i += count;
    }
    return true;
}

std::size_t Utf8::length(std::string_view text)
{
    std::size_t count = 0;
    // Every byte that is not a continuation byte starts a code point, so the count is exact only
    // for valid text.
    for (char ch : text) {
        if (!isContinuation(static_cast<unsigned char>(ch))) {
            ++count;
        }
    }
    return count;
}

bool Utf8::hasControlCharacters(std::string_view text, bool allowLineBreaks)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Only '\n' is exempt; '\r' and tab are still control characters.
        if (byte == '\n' && allowLineBreaks) {
            continue;
        }
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
        // U+0080..U+009F are encoded as C2 80..C2 9F.
        if (byte == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                return true;
            }
        }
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
        // Each byte of a multi-byte character becomes its own '?'.
        safe.push_back(byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?');
    }
    // "..." is added only when bytes were cut.
    if (kept < text.size()) {
        safe += "...";
    }
    return safe;
}

} // namespace quorvane
