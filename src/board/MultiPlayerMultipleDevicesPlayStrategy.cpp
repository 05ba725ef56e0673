/*
 * Adds the device-to-device parts to the shared two-player round. It sends through the held
 * transport, answers the match calls, and handles the AfterInit and refresh messages that only
 * this mode accepts. Whichever side runs onAfterInitFromData starts after ActualStartDelay, and
 * the other side starts when AfterInit arrives. A refresh moves this side into StateRefreshing,
 * where every incoming message is dropped. A re-entered board waits for WaitingForRefresh from the
 * other device before starting again.
 */
#include "board/MultiPlayerMultipleDevicesPlayStrategy.h"

#include <spdlog/spdlog.h>

#include "board/GameBoardDetail.h"
#include "board/NullTransport.h"
#include "characters/GameController.h"
#include "platform/app/AlertView.h"
#include "platform/engine/Director.h"
#include "shell/media/QuorvaneCocosUtil.h"

namespace quorvane {

MultiPlayerMultipleDevicesPlayStrategy::MultiPlayerMultipleDevicesPlayStrategy(std::shared_ptr<GameBoardDetail> detail)
    : MultiPlayerPlayStrategy(std::move(detail))
{
    // The delegate is not set here because shared_from_this cannot be used inside a constructor;
    // onEnter sets it. An empty slot, or a maker that returns null, leaves the NullTransport in
    // place.
    transport = transports.isInstalled() ? transports() : nullptr;
    if (!transport) {
        transport = std::make_shared<NullTransport>();
    }
}

void MultiPlayerMultipleDevicesPlayStrategy::setTransport(std::shared_ptr<Transport> value)
{
    // Keeps transport non-null, so sendData and onEnter never test it. The object must already be
    // owned by a shared_ptr for shared_from_this to work.
    transport = value ? std::move(value) : std::make_shared<NullTransport>();
    transport->setDelegate(std::dynamic_pointer_cast<MultiPlayerDelegate>(shared_from_this()));
}

void MultiPlayerMultipleDevicesPlayStrategy::onEnter()
{
    // The base draws ourRandom if it is still 0 and sets StateNew; the state chosen below replaces
    // that.
    MultiPlayerPlayStrategy::onEnter();
    transport->setDelegate(std::dynamic_pointer_cast<MultiPlayerDelegate>(shared_from_this()));
    // A new record has otherRandom 0; any other value means a handshake already took place on this
    // record.
    if (gameBoardDetail()->otherRandom() != 0) {
        // This board continues a refreshed round: wait for the other device.
        setGameState(StateWaitingForOtherDevice);
        sendRefreshingStatus(MessageHeader::WaitingForRefresh);
    } else {
        setGameState(StateNew);
    }
}

void MultiPlayerMultipleDevicesPlayStrategy::matchStarted()
{
    spdlog::warn("Matching started");
    // Unless the other random has already arrived, a side in StateWaitingForOtherDevice keeps that
    // state, so it starts only when WaitingForRefresh arrives.
    if (hasReceivedRandom()) {
        setGameState(StateReady);
    } else if (getGameState() == StateNew) {
        setGameState(StateWaitingForOtherRandom);
    }
    spdlog::warn("Sending Randomesdddd");
    sendRandomNumber();
    tryStartGame();
}

bool MultiPlayerMultipleDevicesPlayStrategy::electsPlayer1(std::uint32_t theirs) const
{
    // Strictly greater. Ours 7 and theirs 3 make this side player 1, and the other device,
    // comparing 3 with 7, becomes player 2. Equal numbers are redrawn before this is asked.
    return gameBoardDetail()->ourRandom() > theirs;
}

void MultiPlayerMultipleDevicesPlayStrategy::sendData(const std::vector<std::uint8_t>& data)
{
    transport->sendData(data);
}

void MultiPlayerMultipleDevicesPlayStrategy::sendRefreshingStatus(std::int32_t messageType)
{
    RefreshingStatusMessage message;
    message.header.messageType = messageType;
    sendMessage(message);
}

bool MultiPlayerMultipleDevicesPlayStrategy::handlesMessageType(std::int32_t messageType) const
{
    // While refreshing, every type is refused, including those this mode handles, so
    // didReceiveData drops the message before dispatch.
    if (getGameState() == StateRefreshing) {
        spdlog::warn(fmt::runtime(IgnoredInRefreshLog), messageType);
        return false;
    }
    // Types outside these two inclusive ranges are refused.
    return (messageType >= MessageHeader::RandomNumber && messageType <= MessageHeader::Active)
        || (messageType >= MessageHeader::GameOver && messageType <= MessageHeader::Refreshing);
}

void MultiPlayerMultipleDevicesPlayStrategy::handleModeMessage(const TwoPlayerMessageCodec::Message& message)
{
    // DismissPopup and Active also arrive as bare headers, but dispatch handles those itself and
    // passes only the other header types here.
    if (const auto* header = std::get_if<MessageHeader>(&message)) {
        if (header->messageType == MessageHeader::AfterInit) {
            handleAfterInitFromData();
        }
        return;
    }
    if (const auto* status = std::get_if<RefreshingStatusMessage>(&message)) {
        if (status->header.messageType == MessageHeader::WaitingForRefresh) {
            handleWaitingForRefresh();
        } else if (status->header.messageType == MessageHeader::Refreshing) {
            handleRefreshing();
        }
    }
}

// --- start of a round ---

void MultiPlayerMultipleDevicesPlayStrategy::onGameBeginBuilt()
{
    if (const auto scene = getScene()) {
        scene->prepareToRevealBoard();
    }
}

void MultiPlayerMultipleDevicesPlayStrategy::onAfterInitFromData()
{
    spdlog::warn("Sending onAfterInitFromData");
    // Tells the other device first, then starts this side after ActualStartDelay; the other side
    // starts as soon as AfterInit arrives.
    sendMessage(MessageHeader{MessageHeader::AfterInit});
    const std::weak_ptr<BasePlayStrategy> weak = weak_from_this();
    performAfterDelay(
        [weak] {
            // The cast holds because the weak pointer came from this object. A strategy that is
            // gone by then skips the call, and onBeforeExit cancels it.
            if (auto self = std::static_pointer_cast<MultiPlayerMultipleDevicesPlayStrategy>(weak.lock())) {
                self->onBeforeActualStart();
            }
        },
        ActualStartDelay);
}

void MultiPlayerMultipleDevicesPlayStrategy::handleAfterInitFromData()
{
    logReceived("Did Receive after init from data");
    onBeforeActualStart();
}

void MultiPlayerMultipleDevicesPlayStrategy::onBeforeActualStart()
{
    if (const auto scene = getScene()) {
        scene->onBeforeActualStart();
    }
}

// --- refresh ---

bool MultiPlayerMultipleDevicesPlayStrategy::refreshBoard()
{
    // A board with fewer seconds left than MinSecondsForRefresh is not refreshed, and false tells
    // the caller so.
    if (gameBoardDetail()->countTime() < MinSecondsForRefresh) {
        return false;
    }
    // Set before sending, so any message that arrives during the refresh is dropped by
    // handlesMessageType.
    setGameState(StateRefreshing);
    spdlog::debug("Sending Refreshing message!!!!!");
    sendRefreshingStatus(MessageHeader::Refreshing);
    if (const auto scene = getScene()) {
        scene->refreshBoard();
    }
    return true;
}

void MultiPlayerMultipleDevicesPlayStrategy::handleRefreshing()
{
    logReceived("Did Receive REFRESHING");
    // Only a side that is still playing follows the other device into the refresh.
    if (getGameState() != StateActive) {
        return;
    }
    spdlog::warn("Game still active we are behind setting refresh!!!, gameState: {}, otherGameState: {}",
                 getGameState(), getOtherGameState());
    setGameState(StateRefreshing);
    if (const auto scene = getScene()) {
        scene->endGameIfRequired();
    }
}

void MultiPlayerMultipleDevicesPlayStrategy::handleWaitingForRefresh()
{
    logReceived("Did Receive WAITING REFRESHING");
    if (getGameState() != StateWaitingForOtherDevice) {
        return;
    }
    spdlog::warn("We are in luck now!!!!, gameState: {}, otherGameState: {}", getGameState(), getOtherGameState());
    setGameState(StateReady);
    tryStartGame();
    // Player 1 may still be waiting in state 2 for a 13 of its own.
    if (!gameBoardDetail()->isPlayer1()) {
        sendRefreshingStatus(MessageHeader::WaitingForRefresh);
    }
}

// --- the end ---

void MultiPlayerMultipleDevicesPlayStrategy::endScene(int reason)
{
    MultiPlayerPlayStrategy::endScene(reason);
    QuorvaneCocosUtil::getSharedInstance().stopBackgroundMusic();
}

void MultiPlayerMultipleDevicesPlayStrategy::matchEnded()
{
    spdlog::warn("Matching ended");
    if (const auto scene = getScene()) {
        scene->setupHudWithMessage(OpponentDisconnectedMessage);
    }
    // EndReasonMatchEnded is neither sender reason, so the base endScene sends no GameOver to the
    // opponent that left.
    endScene(EndReasonMatchEnded);
    const std::weak_ptr<BasePlayStrategy> weak = weak_from_this();
    performAfterDelay(
        [weak] {
            if (auto self = std::static_pointer_cast<MultiPlayerMultipleDevicesPlayStrategy>(weak.lock())) {
                self->actualShowResultOnOpponentDisconnected();
            }
        },
        DisconnectedResultDelay);
}

void MultiPlayerMultipleDevicesPlayStrategy::actualShowResultOnOpponentDisconnected()
{
    // Skips MultiPlayerPlayStrategy::actualShowResult, which would first send candy counts to the
    // opponent that left.
    BasePlayStrategy::actualShowResult();
}

void MultiPlayerMultipleDevicesPlayStrategy::matchFailed()
{
    spdlog::warn("Matching failed");
    auto alert = AlertView::create(MatchFailedTitle, MatchFailedMessage, {MatchFailedButton},
                                   std::dynamic_pointer_cast<AlertViewDelegate>(shared_from_this()));
    alert->show();
}

void MultiPlayerMultipleDevicesPlayStrategy::alertViewClickedButtonAtIndex(AlertView&, int)
{
    // Every button index leaves the board the same way.
    Director::getSharedInstance().popScene();
}

} // namespace quorvane
