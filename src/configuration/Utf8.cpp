/*
 * Checks UTF-8 well-formedness in one forward pass. Each multi-byte sequence is decoded to reject
 * bad continuation bytes, overlong forms, surrogates and code points above U+10FFFF.
 */
#include "configuration/Utf8.h"

#include <cstddef>
#include <cstdint>

namespace quorvane::configuration {

bool isValidUtf8(std::string_view text)
{
    std::size_t index = 0;
    while (index < text.size()) {
        auto lead = static_cast<unsigned char>(text[index]);
        if (lead < 0x80) {
            ++index;
            continue;
        }
        std::size_t length;
        std::uint32_t codePoint;
        std::uint32_t smallest;
        // The lead byte's high bits give the sequence length and its low bits seed the code point.
        // Stray continuation bytes 0x80–0xBF and bytes 0xF8–0xFF fall through to the else.
        if ((lead & 0xE0) == 0xC0) {
            length = 2, codePoint = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, codePoint = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, codePoint = lead & 0x07, smallest = 0x10000;
        } else {
            return false;
        }
        // Rejects a sequence cut off by the end of the text. The subtraction cannot underflow,
        // because index is below size here.
        if (text.size() - index < length)
            return false;
        for (std::size_t i = 1; i < length; ++i) {
            auto byte = static_cast<unsigned char>(text[index + i]);
            if ((byte & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (byte & 0x3F);
        }
        // smallest catches overlong forms: C0 80 decodes to 0, which is below 0x80, so it is
        // refused.
        if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        index += length;
    }
    return true;
}

} // namespace quorvane::configuration
