#pragma once
// The play of one half of a split screen: the two-player round with the
// other half as the opponent, reached through SplitScreenMultiplayerHelper,
// whose delivery is immediate. Player 1 is always the left half, which also
// has the settings button, chooses the opponent and refreshes both halves.
// Each half dims itself with its own overlay on the engine scene. The half's
// board layer owns the strategy.
#include <memory>
#include <string>

#include "board/MultiPlayerPlayStrategy.h"
#include "characters/GameController.h"

namespace quorvane {

class MultiPlayerSingleDevicePlayStrategy : public MultiPlayerPlayStrategy {
public:
    // The left half's overlay is the board's usual one.
    static constexpr std::int64_t LeftOverlayTag = GameController::OverlayTag;
    static constexpr std::int64_t RightOverlayTag = GameController::RightOverlayTag;
    static constexpr double LoginLabelOpacity = 1.0;
    static constexpr double LoginLabelYShare = 19.0 / 20.0;
    static constexpr int LoginLabelZ = 2;

    explicit MultiPlayerSingleDevicePlayStrategy(std::shared_ptr<GameBoardDetail> detail);

    void onEnter() override;
    void matchStarted() override;
    void matchEnded() override;
    void sendData(const std::vector<std::uint8_t>& data) override;
    bool isSettingsButtonToBeAdded() const override { return isLeft(); }
    void addOverlay() override;
    std::shared_ptr<Node> getOverlay() const override;
    std::int64_t getOverlayTag() const { return isLeft() ? LeftOverlayTag : RightOverlayTag; }
    bool refreshBoard() override;
    bool isLeft() const;

protected:
    bool electsPlayer1(std::uint32_t theirs) const override;
    bool handlesMessageType(std::int32_t messageType) const override;

private:
    void addLoginLabel();
};

} // namespace quorvane
