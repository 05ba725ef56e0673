// Feeds arbitrary bytes to the two-player message decoder, as the other side
// of a match could send them. Whatever it accepts must encode to bytes of
// its type's size that decode to the same message; a rejection must say
// why, and an ignored type carries nothing. A crash, a sanitizer report or
// a broken round trip fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <spdlog/spdlog.h>

#include "data/twoplayer/TwoPlayerMessageCodec.h"

using quorvane::TwoPlayerMessageCodec;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every rejection logs a line; at fuzzing speed that is only noise.
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TwoPlayerMessageCodec::Decoded decoded = TwoPlayerMessageCodec::decode(data, size);
    switch (decoded.outcome) {
    case TwoPlayerMessageCodec::Outcome::Rejected:
        if (decoded.reason.empty() || decoded.message) {
            std::abort();
        }
        return 0;
    case TwoPlayerMessageCodec::Outcome::Ignored:
        if (decoded.message || TwoPlayerMessageCodec::wireSizeOf(decoded.messageType)) {
            std::abort();
        }
        return 0;
    case TwoPlayerMessageCodec::Outcome::Accepted:
        break;
    }
    if (!decoded.message || size != TwoPlayerMessageCodec::wireSizeOf(decoded.messageType)) {
        std::abort();
    }

    const std::vector<std::uint8_t> encoded = TwoPlayerMessageCodec::encode(*decoded.message);
    if (encoded.size() != size) {
        std::abort();
    }
    const TwoPlayerMessageCodec::Decoded again = TwoPlayerMessageCodec::decode(encoded);
    if (again.outcome != TwoPlayerMessageCodec::Outcome::Accepted || again.messageType != decoded.messageType
        || !again.message || !(*again.message == *decoded.message)) {
        std::abort();
    }
    return 0;
}
