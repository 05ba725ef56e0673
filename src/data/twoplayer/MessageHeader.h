#pragma once
// Opens every two-player message: the message type, which says how the rest
// of the bytes are laid out. The type codes of the protocol live here so the
// codec and both play strategies name them once. Plain data only.
#include <cstddef>
#include <cstdint>

namespace quorvane {

struct MessageHeader {
    static constexpr std::int32_t RandomNumber = 0;
    static constexpr std::int32_t GameBegin = 1;
    // Header only: player 2 has built the received board (two devices).
    static constexpr std::int32_t AfterInit = 2;
    static constexpr std::int32_t Move = 3;
    static constexpr std::int32_t ConsumeCandy = 4;
    // Header only: this side's start tip has ended.
    static constexpr std::int32_t DismissPopup = 5;
    // Header only: both start tips have ended, the boards go active.
    static constexpr std::int32_t Active = 6;
    static constexpr std::int32_t GameOver = 11;
    static constexpr std::int32_t CandyCounts = 12;
    static constexpr std::int32_t WaitingForRefresh = 13;
    static constexpr std::int32_t Refreshing = 14;

    static constexpr std::size_t WireSize = 4;

    std::int32_t messageType = 0;

    bool operator==(const MessageHeader&) const = default;
};

static_assert(sizeof(MessageHeader) == MessageHeader::WireSize);

} // namespace quorvane
