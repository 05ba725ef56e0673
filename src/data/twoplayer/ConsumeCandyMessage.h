#pragma once
// The cell where the sender's own player ended a move, sent 0.5 s later so
// the other board eats that candy for it.
#include <cstddef>
#include <cstdint>

#include "data/twoplayer/MessageHeader.h"

namespace quorvane {

struct ConsumeCandyMessage {
    static constexpr std::int32_t MessageType = MessageHeader::ConsumeCandy;
    static constexpr std::size_t WireSize = 12;

    MessageHeader header{MessageType};
    std::int32_t x = 0; // column
    std::int32_t y = 0; // row

    bool operator==(const ConsumeCandyMessage&) const = default;
};

// The wire layout, for reference; the codec writes the fields one by one.
static_assert(sizeof(ConsumeCandyMessage) == ConsumeCandyMessage::WireSize);
static_assert(offsetof(ConsumeCandyMessage, x) == 4);
static_assert(offsetof(ConsumeCandyMessage, y) == 8);

} // namespace quorvane
