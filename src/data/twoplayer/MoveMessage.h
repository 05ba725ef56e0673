#pragma once
// A tap of the sender's own player: the cell it walks to, replayed on the
// other board by the copy of that player. The flag and the value carry
// nothing; they are sent as 0 and 1 and never read.
#include <cstddef>
#include <cstdint>

#include "data/twoplayer/MessageHeader.h"

namespace quorvane {

struct MoveMessage {
    static constexpr std::int32_t MessageType = MessageHeader::Move;
    static constexpr std::size_t WireSize = 20;
    static constexpr std::uint8_t SentFlag = 0;
    static constexpr std::int32_t SentValue = 1;

    MessageHeader header{MessageType};
    std::int32_t x = 0; // column of the tapped cell
    std::int32_t y = 0; // row of the tapped cell
    std::uint8_t flag = SentFlag;
    std::uint8_t padding[3] = {};
    std::int32_t value = SentValue;

    bool operator==(const MoveMessage&) const = default;
};

// The wire layout, for reference; the codec writes the fields one by one.
static_assert(sizeof(MoveMessage) == MoveMessage::WireSize);
static_assert(offsetof(MoveMessage, x) == 4);
static_assert(offsetof(MoveMessage, y) == 8);
static_assert(offsetof(MoveMessage, flag) == 12);
static_assert(offsetof(MoveMessage, value) == 16);

} // namespace quorvane
