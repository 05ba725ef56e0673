/*
 * Converts bytes to and from padded base64 text, using the 64-character alphabet and a decode
 * table built from it at compile time. Encoding packs each three bytes into a 24-bit group and
 * emits four 6-bit indices. Decoding reverses this four characters at a time, accepts padding only
 * in the final group and refuses non-zero bits under it.
 */
#include "platform/foundation/Base64.h"

#include <array>
#include <cstdint>

namespace quorvane {

namespace {
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kInvalid = -1;

// Every byte value starts as kInvalid, so any character outside the alphabet, '=' included, is
// rejected on lookup. Alphabet characters map to their position, e.g. 'a' to 26.
constexpr std::array<int, 256> makeDecodeTable()
{
    std::array<int, 256> table{};
    for (int& entry : table) {
        entry = kInvalid;
    }
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    }
    return table;
}

constexpr std::array<int, 256> kDecodeTable = makeDecodeTable();
} // namespace

std::string Base64::encode(std::string_view bytes)
{
    std::string text;
    // Rounds up to whole groups of four: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16
            | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8
            | static_cast<unsigned char>(bytes[i + 2]);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kAlphabet[group & 63];
    }
    // One or two trailing bytes are filled out with zero bits. One byte yields two characters and
    // "==", two bytes yield three and "=". E.g. "M" (0x4D) gives indices 19 and 16, so "TQ==".
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) {
            group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::string> Base64::decode(std::string_view text)
{
    // Empty text passes this check and decodes to an empty string.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        // Padding is recognised only in the last group. A '=' anywhere else, or in the third
        // position without one in the fourth, is looked up and refused as invalid.
        if (last && text[i + 3] == '=') {
            padding = text[i + 2] == '=' ? 2 : 1;
        }

        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            // Padding positions add zero bits, so the group still fills all 24 bits before the
            // bytes are taken out.
            const bool isPadding = j >= 4 - static_cast<std::size_t>(padding);
            const int value = isPadding ? 0 : kDecodeTable[static_cast<unsigned char>(text[i + j])];
            if (value == kInvalid) {
                return std::nullopt;
            }
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        // Canonical form: the bits under the padding are zero.
        if ((padding == 1 && (group & 0xff) != 0) || (padding == 2 && (group & 0xffff) != 0)) {
            return std::nullopt;
        }
        // Two padding characters leave one byte, one leaves two, and none leaves three.
        bytes += static_cast<char>((group >> 16) & 0xff);
        if (padding < 2) {
            bytes += static_cast<char>((group >> 8) & 0xff);
        }
        if (padding < 1) {
            bytes += static_cast<char>(group & 0xff);
        }
    }
    return bytes;
}

} // namespace quorvane
