/*
 * Decodes the bytes through the two-player codec and answers a begin message only when the codec
 * accepted the bytes.
 */
#include "data/twoplayer/GameBeginMessage.h"

#include <variant>

#include "data/twoplayer/TwoPlayerMessageCodec.h"

namespace quorvane {

std::optional<GameBeginMessage> GameBeginMessage::fromBytes(const void* data, std::size_t size)
{
    TwoPlayerMessageCodec::Decoded decoded = TwoPlayerMessageCodec::decode(data, size);
    if (decoded.outcome != TwoPlayerMessageCodec::Outcome::Accepted || !decoded.message) {
        return std::nullopt;
    }
    // An accepted message of any other kind also answers nullopt.
    if (auto* message = std::get_if<GameBeginMessage>(&*decoded.message)) {
        return *message;
    }
    return std::nullopt;
}

} // namespace quorvane
