#pragma once
// The two-device refresh messages: "waiting for refresh" (type 13) and
// "refreshing" (type 14) share this record; only the type matters, the
// reserved bytes are sent as zeros and never read.
#include <cstddef>
#include <cstdint>

#include "data/twoplayer/MessageHeader.h"

namespace quorvane {

struct RefreshingStatusMessage {
    static constexpr std::size_t WireSize = 12;
    static constexpr std::size_t ReservedSize = 8;

    MessageHeader header{MessageHeader::Refreshing};
    std::uint8_t reserved[ReservedSize] = {};

    bool operator==(const RefreshingStatusMessage&) const = default;
};

// The wire layout, for reference; the codec writes the fields one by one.
static_assert(sizeof(RefreshingStatusMessage) == RefreshingStatusMessage::WireSize);
static_assert(offsetof(RefreshingStatusMessage, reserved) == 4);

} // namespace quorvane
