#pragma once
// Player 1's answer to a received game over: whether the sender won. Read
// as a flag, so any byte other than 0 means it did.
#include <cstddef>
#include <cstdint>

#include "data/twoplayer/MessageHeader.h"

namespace quorvane {

struct GameOverMessage {
    static constexpr std::int32_t MessageType = MessageHeader::GameOver;
    static constexpr std::size_t WireSize = 8;

    MessageHeader header{MessageType};
    std::uint8_t senderWon = 0; // 1 when the sender won, 0 when not
    std::uint8_t padding[3] = {};

    bool operator==(const GameOverMessage&) const = default;
};

// The wire layout, for reference; the codec writes the fields one by one.
static_assert(sizeof(GameOverMessage) == GameOverMessage::WireSize);
static_assert(offsetof(GameOverMessage, senderWon) == 4);

} // namespace quorvane
