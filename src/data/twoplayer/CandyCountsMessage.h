#pragma once
// Both players' candies of this round as the sender knows them, always in
// player order (player 1 first) whichever side sends. The receiver keeps
// the larger of each count, so counts only grow.
#include <cstddef>
#include <cstdint>

#include "data/twoplayer/MessageHeader.h"

namespace quorvane {

struct CandyCountsMessage {
    static constexpr std::int32_t MessageType = MessageHeader::CandyCounts;
    static constexpr std::size_t WireSize = 12;

    MessageHeader header{MessageType};
    std::int32_t player1Candies = 0;
    std::int32_t player2Candies = 0;

    bool operator==(const CandyCountsMessage&) const = default;
};

// The wire layout, for reference; the codec writes the fields one by one.
static_assert(sizeof(CandyCountsMessage) == CandyCountsMessage::WireSize);
static_assert(offsetof(CandyCountsMessage, player1Candies) == 4);
static_assert(offsetof(CandyCountsMessage, player2Candies) == 8);

} // namespace quorvane
