#pragma once
// Turns the two-player messages into bytes and back. Every message is a
// fixed little-endian record led by its type; the codec writes and reads it
// field by field, so nothing depends on the compiler's layout, and checks
// whatever the other side could get wrong before a board sees it. Stateless
// class operations; includes nothing above the platform layer, so the fuzzer
// builds it alone.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "data/twoplayer/CandyCountsMessage.h"
#include "data/twoplayer/ConsumeCandyMessage.h"
#include "data/twoplayer/GameBeginMessage.h"
#include "data/twoplayer/GameOverMessage.h"
#include "data/twoplayer/MessageHeader.h"
#include "data/twoplayer/MoveMessage.h"
#include "data/twoplayer/RandomNumberMessage.h"
#include "data/twoplayer/RefreshingStatusMessage.h"

namespace quorvane {

class TwoPlayerMessageCodec {
public:
    // One message of any type. A bare MessageHeader stands for the
    // header-only types (2, 5, 6); RefreshingStatusMessage for 13 and 14.
    using Message = std::variant<MessageHeader, RandomNumberMessage, GameBeginMessage, MoveMessage, ConsumeCandyMessage,
                                 GameOverMessage, CandyCountsMessage, RefreshingStatusMessage>;

    enum class Outcome {
        Accepted,
        // A type the protocol does not use (7 to 10, above 14, below 0).
        Ignored,
        // Bytes that cannot be a sound message of their type.
        Rejected,
    };

    struct Decoded {
        Outcome outcome = Outcome::Rejected;
        // The type read from the header; 0 when there was none.
        std::int32_t messageType = 0;
        // Only when accepted.
        std::optional<Message> message;
        // Only when rejected: what was wrong, for the log.
        std::string reason;
    };

    // Limits the receiver holds the sender to.
    static constexpr std::int32_t MinRows = 1;
    static constexpr std::int32_t MaxRows = 6;
    static constexpr std::int32_t MaxCountTime = 3600;
    static constexpr std::int32_t FirstCell = 0;
    static constexpr std::int32_t LastCell = 5;

    // The message held by exactly these bytes. Rejections are logged;
    // ignored types are not. Repairs instead of rejecting: a candy index
    // outside the pictures becomes "no candy", the begin message's clock is
    // clamped to 0..MaxCountTime, and any non-zero flag byte reads as 1.
    static Decoded decode(const void* data, std::size_t size);
    static Decoded decode(std::span<const std::uint8_t> bytes) { return decode(bytes.data(), bytes.size()); }

    // The bytes of the message. Records of a fixed type are written with
    // that type whatever their header says; padding and reserved bytes are 0.
    static std::vector<std::uint8_t> encode(const Message& message);

    // The size of a message of that type; none for an unused type.
    static std::optional<std::size_t> wireSizeOf(std::int32_t messageType);
};

} // namespace quorvane
