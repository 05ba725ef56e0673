#pragma once
// The play of one board when each player has a device: the two-player round
// over a Transport, with the start tips released once player 2's board is
// built, a board refresh announced to the other device and waited for, and
// the opponent leaving or never being found. Player 1 is the side with the
// larger random number. The board layer owns the strategy, the strategy its
// transport (the shipped one sends nothing, so the board waits).
#include <functional>
#include <memory>

#include "board/MultiPlayerPlayStrategy.h"
#include "board/Transport.h"
#include "platform/app/AlertViewDelegate.h"
#include "platform/foundation/ServiceSlot.h"

namespace quorvane {

class MultiPlayerMultipleDevicesPlayStrategy : public MultiPlayerPlayStrategy, public AlertViewDelegate {
public:
    using TransportMaker = std::function<std::shared_ptr<Transport>()>;

    static constexpr double DelayBeforeGameStart = 3.0;
    static constexpr double ActualStartDelay = 0.3;
    static constexpr double DisconnectedResultDelay = 2.0;
    static constexpr const char* OpponentDisconnectedMessage = "Opponent disconnected";
    static constexpr const char* MatchFailedTitle = "Could not find match";
    static constexpr const char* MatchFailedMessage =
        "Seems like we failed to loacte a match for you over the internet, please try other game options like "
        "Story, Practice and Split Screen mode.";
    static constexpr const char* MatchFailedButton = "OK";
    static constexpr const char* IgnoredInRefreshLog =
        "GOT MESSAGES WHILE THE REFRESH IS ON! IGNORING Message Type: {}";

    // Where new boards get their transport; a NullTransport while empty.
    static inline ServiceSlot<TransportMaker> transports;

    explicit MultiPlayerMultipleDevicesPlayStrategy(std::shared_ptr<GameBoardDetail> detail);

    void onEnter() override;
    void matchStarted() override;
    void matchEnded() override;
    void matchFailed() override;
    void sendData(const std::vector<std::uint8_t>& data) override;
    void onAfterInitFromData() override;
    void onBeforeActualStart();
    double getDefaultDelayBeforeGameStart() const override { return DelayBeforeGameStart; }
    bool isSettingsButtonToBeAdded() const override { return false; }
    bool refreshBoard() override;
    void endScene(int reason) override;
    void sendRefreshingStatus(std::int32_t messageType);
    void actualShowResultOnOpponentDisconnected();
    void alertViewClickedButtonAtIndex(AlertView& alertView, int buttonIndex) override;

    const std::shared_ptr<Transport>& getTransport() const { return transport; }
    void setTransport(std::shared_ptr<Transport> value);

protected:
    bool electsPlayer1(std::uint32_t theirs) const override;
    bool handlesMessageType(std::int32_t messageType) const override;
    void handleModeMessage(const TwoPlayerMessageCodec::Message& message) override;
    void onGameBeginBuilt() override;

private:
    void handleAfterInitFromData();
    void handleWaitingForRefresh();
    void handleRefreshing();

    std::shared_ptr<Transport> transport;
};

} // namespace quorvane
