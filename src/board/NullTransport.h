#pragma once
// The transport the game ships with: no other device is ever found, so
// nothing is sent and no match starts; a two-device board stays waiting.
// Owned by the strategy that uses it.
#include "board/Transport.h"

namespace quorvane {

class NullTransport : public Transport {
public:
    void sendData(const std::vector<std::uint8_t>&) override {}
};

} // namespace quorvane
