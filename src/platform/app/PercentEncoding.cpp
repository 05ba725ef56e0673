/*
 * Percent-encodes and decodes strings byte by byte: component escapes all but ASCII letters,
 * digits and -._~, escapeForURL also keeps address punctuation and existing %XX escapes so a whole
 * address can pass, and decoded turns valid %XX back into bytes.
 */
#include "platform/app/PercentEncoding.h"

#include <string_view>

namespace quorvane {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";
constexpr std::string_view kUnreserved = "-._~";
// The separators and sub-delimiters of an address, and '#' for a fragment.
constexpr std::string_view kAddressPunctuation = ":/?#[]@!$&'()*+,;=";

bool isLetterOrDigit(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
}

bool isHexDigit(char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

void appendEscape(std::string& out, unsigned char byte)
{
    out.push_back('%');
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0x0F]);
}

} // namespace

std::string PercentEncoding::component(const std::string& text)
{
    std::string encoded;
    // Each byte becomes at most three characters.
    encoded.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (isLetterOrDigit(byte) || kUnreserved.find(ch) != std::string_view::npos) {
            encoded.push_back(ch);
        } else {
            // Anything else, including each byte of a non-ASCII character, becomes %XX; e.g. "a b"
            // gives "a%20b".
            appendEscape(encoded, byte);
        }
    }
    return encoded;
}

std::string PercentEncoding::escapeForURL(const std::string& text)
{
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const auto byte = static_cast<unsigned char>(ch);
        const bool startsEscape =
            ch == '%' && i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2]);
        if (isLetterOrDigit(byte) || kUnreserved.find(ch) != std::string_view::npos
            || kAddressPunctuation.find(ch) != std::string_view::npos || startsEscape) {
            encoded.push_back(ch);
        } else {
            appendEscape(encoded, byte);
        }
    }
    return encoded;
}

std::string PercentEncoding::decoded(const std::string& text)
{
    // Only called on characters isHexDigit accepted, in either case; e.g. %4a gives 4 * 16 + 10.
    const auto value = [](char ch) { return ch <= '9' ? ch - '0' : (ch <= 'F' ? ch - 'A' + 10 : ch - 'a' + 10); };
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it is copied unchanged, e.g. "%zz" stays as it is.
        if (text[i] == '%' && i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2])) {
            plain.push_back(static_cast<char>(value(text[i + 1]) * 16 + value(text[i + 2])));
            i += 2;
        } else {
            plain.push_back(text[i]);
        }
    }
    return plain;
}

} // namespace quorvane
