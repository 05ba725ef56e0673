#pragma once
// Two connected ends in one process, standing in for two devices: what one
// end sends reaches the other end's delegate on the next main-queue turn,
// whole, once and in order. The match calls (started, ended, failed) are
// queued the same way. Each end is owned by its strategy; the ends know
// each other weakly, so a board that leaves takes its end with it.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "board/Transport.h"

namespace quorvane {

class LoopbackTransport : public Transport, public std::enable_shared_from_this<LoopbackTransport> {
public:
    static constexpr const char* FirstPlayerId = "loopback-1";
    static constexpr const char* SecondPlayerId = "loopback-2";

    // Two connected ends.
    static std::pair<std::shared_ptr<LoopbackTransport>, std::shared_ptr<LoopbackTransport>> createPair();

    void sendData(const std::vector<std::uint8_t>& data) override;
    // Queues matchStarted for both ends' delegates, this end's first.
    void startMatch();
    // The other device left: this end's delegate hears matchEnded.
    void endMatch();
    // No opponent: this end's delegate hears matchFailed.
    void failMatch();

    std::size_t getSentCount() const { return sentCount; }
    const std::string& getPlayerId() const { return playerId; }

private:
    std::weak_ptr<LoopbackTransport> peer;
    std::string playerId;
    std::size_t sentCount = 0;
};

} // namespace quorvane
