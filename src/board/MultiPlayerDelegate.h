#pragma once
// What a two-player play strategy answers to the side that carries its
// messages: the match starting, ending or failing, and every message of the
// other board as raw bytes. The split-screen helper and the transports hold
// strategies through it (weakly or for one match); the board layer owns the
// strategy. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace quorvane {

class Action;
class GameBoardDetail;
class GameController;

class MultiPlayerDelegate {
public:
    virtual ~MultiPlayerDelegate() = default;

    // Both players are known: the handshake starts.
    virtual void matchStarted() = 0;
    // The match was abandoned.
    virtual void matchEnded() = 0;
    // No match could be made.
    virtual void matchFailed() = 0;
    // One whole message of the other side; `playerId` is the sender's id.
    virtual void didReceiveData(std::span<const std::uint8_t> data, const std::string& playerId) = 0;
    virtual std::shared_ptr<Action> runAction(const std::shared_ptr<Action>& action) = 0;
    virtual std::shared_ptr<GameController> getScene() const = 0;
    virtual void setController(const std::shared_ptr<GameController>& scene) = 0;
    virtual const std::shared_ptr<GameBoardDetail>& gameBoardDetail() const = 0;
    virtual void setGameBoardDetail(std::shared_ptr<GameBoardDetail> detail) = 0;
};

} // namespace quorvane
