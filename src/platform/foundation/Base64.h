#pragma once
// Standard base64 (RFC 4648, with padding) for bytes kept in text files and
// messages. Decoding is strict: anything but canonical padded base64 is
// refused, so damaged data is noticed instead of half-read.
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

class Base64 {
public:
    static std::string encode(std::string_view bytes);
    // nullopt for a wrong length, a character outside the alphabet or
    // misplaced padding.
    static std::optional<std::string> decode(std::string_view text);
};

} // namespace quorvane
