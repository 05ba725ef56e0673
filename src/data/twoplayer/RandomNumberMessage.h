#pragma once
// The handshake message: the sender's random number, which elects player 1
// (the larger, compared unsigned), and its row count (both sides play the
// smaller). Sent by each side when the match starts and again after a tie.
#include <cstddef>
#include <cstdint>

#include "data/twoplayer/MessageHeader.h"

namespace quorvane {

struct RandomNumberMessage {
    static constexpr std::int32_t MessageType = MessageHeader::RandomNumber;
    static constexpr std::size_t WireSize = 12;

    MessageHeader header{MessageType};
    std::uint32_t randomNumber = 0;
    std::int32_t rows = 0;

    bool operator==(const RandomNumberMessage&) const = default;
};

// The wire layout, for reference; the codec writes the fields one by one.
static_assert(sizeof(RandomNumberMessage) == RandomNumberMessage::WireSize);
static_assert(offsetof(RandomNumberMessage, randomNumber) == 4);
static_assert(offsetof(RandomNumberMessage, rows) == 8);

} // namespace quorvane
