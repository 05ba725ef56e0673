/*
 * Runs the part of a two-player round that both two-player modes share. Each side sends its random
 * number with its row count, electsPlayer1 picks player 1, and player 1 builds the board and sends
 * it for player 2 to rebuild. gameState then steps from StateNew through StateReady,
 * StateBoardStarted and StateStartTipEnded to StateActive; otherGameState records only that the
 * other tip ended. Moves and eaten candies are sent and replayed on the copy of the other player,
 * and candy counts merge by taking the larger value. Incoming bytes are decoded, filtered by
 * handlesMessageType, then dispatched.
 */
#include "board/MultiPlayerPlayStrategy.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "board/GameBoardDetail.h"
#include "board/SceneStrategyResolver.h"
#include "characters/Character.h"
#include "characters/CharacterContext.h"
#include "characters/CharacterFactory.h"
#include "characters/GameController.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/BaseEventContext.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "characters/roster/Dovu.h"
#include "data/settings/QuorvaneConfiguration.h"
#include "data/util/QuorvaneRandom.h"
#include "platform/engine/Node.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/Sequence.h"

namespace quorvane {

namespace {
// Merges the lambdas given to it into one visitor, so std::visit in dispatch can pick a handler by
// payload type.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;
} // namespace

MultiPlayerPlayStrategy::MultiPlayerPlayStrategy(std::shared_ptr<GameBoardDetail> detail)
    : BasePlayStrategy(std::move(detail))
{
    spdlog::debug("New Multiplayer Strategy created!");
}

std::uint32_t MultiPlayerPlayStrategy::drawRandom()
{
    return static_cast<std::uint32_t>(QuorvaneRandom::getSharedInstance().randomNumber());
}

void MultiPlayerPlayStrategy::logReceived(const char* what) const
{
    spdlog::warn("{}, gameState: {}, otherGameState: {}", what, gameState, otherGameState);
}

void MultiPlayerPlayStrategy::performAfterDelay(std::function<void()> call, double seconds)
{
    // Registered under this object's weak pointer, the same key that onBeforeExit cancels by.
    RunLoop::getSharedInstance().performSelectorAfterDelay(weak_from_this(), std::move(call), seconds);
}

// --- entering and leaving ---

void MultiPlayerPlayStrategy::onEnter()
{
    const auto& detail = gameBoardDetail();
    // Drawn only once per record, so a board entered again keeps the number the other device may
    // already know.
    if (detail->ourRandom() == 0) {
        detail->setOurRandom(drawRandom());
    }
    gameState = StateNew;
}

void MultiPlayerPlayStrategy::setController(const std::shared_ptr<GameController>& scene)
{
    BasePlayStrategy::setController(scene);
}

void MultiPlayerPlayStrategy::onBeforeExit()
{
    // Delayed calls are cancelled first, so none runs on a board that is leaving.
    RunLoop::getSharedInstance().cancelPreviousPerformRequests(weak_from_this());
    BasePlayStrategy::onBeforeExit();
}

std::shared_ptr<Action> MultiPlayerPlayStrategy::runAction(const std::shared_ptr<Action>& action)
{
    const auto node = getSceneNode();
    // A missing node or action runs nothing and returns null.
    return node && action ? node->runAction(action) : nullptr;
}

// --- the level, the players and the counters ---

std::shared_ptr<const SceneStrategy> MultiPlayerPlayStrategy::getCurrentSceneStrategy()
{
    // Always the two-devices level, looked up for student 0 when no id is set.
    return SceneStrategyResolver::getSharedInstance().findStrategyForMode(GameBoardDetail::ModeTwoDevices,
                                                                          getStudentId().value_or(0));
}

std::string MultiPlayerPlayStrategy::getCandyCounterImageFor(bool player1)
{
    return player1 ? PlayerOneCounterImage : PlayerTwoCounterImage;
}

std::string MultiPlayerPlayStrategy::getCandyCounterImage() const
{
    return getCandyCounterImageFor(gameBoardDetail()->isPlayer1());
}

std::string MultiPlayerPlayStrategy::getOpponentCandyCounterImage() const
{
    return getCandyCounterImageFor(!gameBoardDetail()->isPlayer1());
}

std::int32_t MultiPlayerPlayStrategy::getTotalCandiesWithPlayerIncludingCurrentRound()
{
    // Only this round's candies count; no total from earlier play is added in this mode.
    return gameBoardDetail()->candiesEaten();
}

std::int32_t MultiPlayerPlayStrategy::getExistingCandiesCount()
{
    return gameBoardDetail()->candiesEaten();
}

void MultiPlayerPlayStrategy::addGoodCharacter(const SceneStrategy&)
{
    const auto controller = getScene();
    const auto land = controller ? controller->getLand() : nullptr;
    auto dovu = CharacterFactory::create(Dovu::ClassName);
    if (!dovu || !land) {
        return;
    }
    const auto& detail = gameBoardDetail();
    // Player 1 starts at cell (0, 0) and player 2 at the far corner: on an 8-column, 6-row grid,
    // that is (7, 5). Player 2's monster wears the secondary skin, both on its own board and as
    // the copy on the other board.
    const bool player1 = detail->isPlayer1();
    if (!player1) {
        dovu->applySecondarySkin();
    }
    dovu->adjustScaleFor(CharacterContextBoard);
    dovu->setPosition(player1 ? land->grid2ContentCoord(0.0f, 0.0f)
                              : land->grid2ContentCoord(static_cast<float>(detail->cols() - 1),
                                                        static_cast<float>(detail->rows() - 1)));
    // Above the candies, as in a game alone: the candy of the start cell
    // would otherwise hide the player's own monster.
    addPlayerToGrid(dovu, true);
}

void MultiPlayerPlayStrategy::addBadCharacter(const SceneStrategy&)
{
    const auto controller = getScene();
    const auto land = controller ? controller->getLand() : nullptr;
    auto copy = CharacterFactory::create(Dovu::ClassName);
    if (!copy || !land) {
        return;
    }
    const auto& detail = gameBoardDetail();
    const bool otherIsPlayer1 = !detail->isPlayer1();
    if (!otherIsPlayer1) {
        copy->applySecondarySkin();
    }
    // The copy of the other player is silent and drawn at OtherPlayerOpacity, but it is placed and
    // skinned by the same rule as addGoodCharacter, seen from the other side.
    copy->setIsSoundEffectDisabled(true);
    copy->adjustScaleFor(CharacterContextBoard);
    copy->setOpacity(OtherPlayerOpacity);
    copy->setPosition(otherIsPlayer1 ? land->grid2ContentCoord(0.0f, 0.0f)
                                     : land->grid2ContentCoord(static_cast<float>(detail->cols() - 1),
                                                               static_cast<float>(detail->rows() - 1)));
    addPlayerToGrid(copy, true);
}

// --- handshake ---

void MultiPlayerPlayStrategy::matchStarted()
{
    // The random is sent in either state; a side that already has the other's number goes straight
    // to StateReady.
    gameState = receivedRandom ? StateReady : StateWaitingForOtherRandom;
    sendRandomNumber();
    tryStartGame();
}

void MultiPlayerPlayStrategy::matchEnded()
{
    spdlog::warn("Matching ended");
    endScene(EndReasonMatchEnded);
}

void MultiPlayerPlayStrategy::sendRandomNumber()
{
    const auto& detail = gameBoardDetail();
    spdlog::warn("Sending Randome number: {}, Game State: {}", detail->ourRandom(), gameState);
    RandomNumberMessage message;
    message.randomNumber = detail->ourRandom();
    message.rows = detail->rows();
    // Rows travel with the random so that both sides can settle on the smaller grid.
    sendMessage(message);
}

void MultiPlayerPlayStrategy::handleReceiveRandomNumber(const RandomNumberMessage& message)
{
    const auto& detail = gameBoardDetail();
    // Both sides see the tie, so both redraw and send again until the numbers differ.
    if (message.randomNumber == detail->ourRandom()) {
        // A tie: this side draws again; the tied number is otherwise dropped.
        detail->setOurRandom(drawRandom());
        sendRandomNumber();
        return;
    }
    detail->setIsPlayer1(electsPlayer1(message.randomNumber));
    detail->setOtherRandom(message.randomNumber);
    // The smaller row count wins: ours 9 and theirs 7 give 7 on both devices. cols is not
    // exchanged here.
    detail->setRows(std::min(detail->rows(), message.rows));
    receivedRandom = true;
    // A side still in StateNew stays there, but receivedRandom lets matchStarted move it straight
    // to StateReady later.
    if (gameState == StateWaitingForOtherRandom) {
        gameState = StateReady;
    }
    tryStartGame();
}

void MultiPlayerPlayStrategy::tryStartGame()
{
    const auto& detail = gameBoardDetail();
    spdlog::debug("Try to start game isPlayer1: {} and game state: {}", detail->isPlayer1(), gameState);
    // Only player 1 builds and starts the board; player 2 waits for GameBegin.
    if (!detail->isPlayer1() || gameState != StateReady) {
        return;
    }
    // Set before building, so a later random or matchStarted that calls this again finds the state
    // past StateReady and does nothing.
    gameState = StateBoardStarted;
    if (const auto scene = getScene()) {
        scene->addCharactersAndBeginGame(true);
    }
}

// --- board transfer ---

void MultiPlayerPlayStrategy::onInitGame()
{
    if (!gameBoardDetail()->isPlayer1()) {
        return;
    }
    const auto scene = getScene();
    if (!scene) {
        return;
    }
    const auto message = scene->initializeGame();
    // A board that could not be built is not sent, and neither are counts.
    if (!message) {
        return;
    }
    scene->prepareToRevealBoard();
    spdlog::warn("Sending InitGame Message");
    sendMessage(*message);
    // Counts are sent after the board message, so on an in-order transport player 2 receives
    // GameBegin first.
    sendCandyCounts();
}

void MultiPlayerPlayStrategy::handleGameBegin(const GameBeginMessage& message)
{
    const auto scene = getScene();
    if (!scene) {
        return;
    }
    // Set before building: a start tip that ends inside the build must find
    // the board started, or this side would never report its tip.
    gameState = StateBoardStarted;
    scene->addCharactersAndBeginGame(false);
    // Characters are added before the received board data is applied.
    scene->initializeGameWithData(message);
    onGameBeginBuilt();
}

// --- start synchronisation ---

void MultiPlayerPlayStrategy::onTipEventExecuted()
{
    // A tip that ends in any other state, such as a later tip, sends nothing.
    if (gameState != StateBoardStarted) {
        return;
    }
    if (const auto scene = getScene()) {
        // Touches stay off until Active is sent or arrives.
        scene->stopTouchesAndWait();
    }
    gameState = StateStartTipEnded;
    spdlog::warn("Sending Message DismissPopup Game State: {}", gameState);
    sendMessage(MessageHeader{MessageHeader::DismissPopup});
    sendActiveIfPossible();
}

void MultiPlayerPlayStrategy::handleDismissPopup()
{
    otherGameState = StateStartTipEnded;
    sendActiveIfPossible();
}

void MultiPlayerPlayStrategy::sendActiveIfPossible()
{
    const bool player1 = gameBoardDetail()->isPlayer1();
    spdlog::warn("Sending Active if possible isPlayer1: {} gameState: {}, otherGameState: {}", player1, gameState,
                 otherGameState);
    // Only player 1 decides, and only once both tips have ended. Whichever comes second, its own
    // tip or the other side's DismissPopup, sends Active.
    if (!player1 || otherGameState != StateStartTipEnded || gameState != StateStartTipEnded) {
        return;
    }
    gameState = StateActive;
    spdlog::warn("Sending Active ");
    sendMessage(MessageHeader{MessageHeader::Active});
    if (const auto scene = getScene()) {
        scene->startTouchesAndCancelWait();
    }
}

void MultiPlayerPlayStrategy::handleActive()
{
    // Player 2 becomes active on receipt, whatever state it was in.
    gameState = StateActive;
    if (const auto scene = getScene()) {
        scene->startTouchesAndCancelWait();
    }
}

// --- moves and candies ---

void MultiPlayerPlayStrategy::moveGoodCharacterTo(int x, int y)
{
    BasePlayStrategy::moveGoodCharacterTo(x, y);
    // Sent after the local move. An int cell such as 3 becomes 3.0 and is truncated back to 3 in
    // the message.
    sendMove(static_cast<float>(x), static_cast<float>(y));
}

void MultiPlayerPlayStrategy::sendMove(float x, float y)
{
    spdlog::debug("Sending MOVE");
    MoveMessage message;
    message.x = static_cast<std::int32_t>(std::trunc(x));
    message.y = static_cast<std::int32_t>(std::trunc(y));
    sendMessage(message);
}

void MultiPlayerPlayStrategy::handleMove(const MoveMessage& message)
{
    movePlayer(getBadCharacter(), static_cast<float>(message.x), static_cast<float>(message.y));
}

void MultiPlayerPlayStrategy::onCollectCandyBy(const std::shared_ptr<Character>& character, const Point& cell)
{
    // Only this side's own character reports. Candies eaten by the copy of the other player arrive
    // by message and are not sent back.
    if (!character || character != getGoodCharacter()) {
        return;
    }
    const std::weak_ptr<BasePlayStrategy> weak = weak_from_this();
    // Run on the scene node after ConsumeCandyDelay. With no node nothing is sent, and a strategy
    // that is gone by then skips the call.
    runAction(Sequence::create({DelayTime::create(ConsumeCandyDelay), CallFunc::create([weak, cell] {
                                    auto self = std::static_pointer_cast<MultiPlayerPlayStrategy>(weak.lock());
                                    if (self) {
                                        self->sendConsumeCandyMessage(cell);
                                        self->sendCandyCounts();
                                    }
                                })}));
}

void MultiPlayerPlayStrategy::sendConsumeCandyMessage(const Point& cell)
{
    spdlog::debug("Sending Consume candy message");
    ConsumeCandyMessage message;
    message.x = static_cast<std::int32_t>(std::trunc(cell.x));
    // Truncation is toward zero: 2.7 becomes 2.
    message.y = static_cast<std::int32_t>(std::trunc(cell.y));
    sendMessage(message);
}

void MultiPlayerPlayStrategy::handleConsumeCandy(const ConsumeCandyMessage& message)
{
    const auto copy = getBadCharacter();
    const auto scene = getScene();
    if (!copy || !scene) {
        return;
    }
    const Point cell{static_cast<double>(message.x), static_cast<double>(message.y)};
    // Replays the candy event on the copy of the other player, so the candy leaves this board too.
    auto event = BaseEvent::eventWithType(EventTypeConsumeCandyAt, cell, copy, nullptr, nullptr, 0);
    copy->performActionsOnEvent(event,
                                BaseEventContext::contextWithLand(scene->getLand(), copy, getGoodCharacter(), scene));
}

// --- candy counts ---

void MultiPlayerPlayStrategy::sendCandyCounts()
{
    spdlog::debug("Sending Candy counts");
    const auto& detail = gameBoardDetail();
    CandyCountsMessage message;
    // The message is always in player 1, player 2 order, not sender first; each side maps it by
    // its own isPlayer1.
    if (detail->isPlayer1()) {
        message.player1Candies = detail->candiesEaten();
        message.player2Candies = detail->candiesEatenByOpponent();
    } else {
        message.player1Candies = detail->candiesEatenByOpponent();
        message.player2Candies = detail->candiesEaten();
    }
    sendMessage(message);
}

void MultiPlayerPlayStrategy::handleCandyCounts(const CandyCountsMessage& message)
{
    const auto& detail = gameBoardDetail();
    const bool player1 = detail->isPlayer1();
    const std::int32_t ours = player1 ? message.player1Candies : message.player2Candies;
    const std::int32_t theirs = player1 ? message.player2Candies : message.player1Candies;
    // Counts only grow. Holding ours 4 and theirs 2, a message with ours 3 and theirs 5 gives 4
    // and 5. Because 4 differs from 3, the counts are sent back so the other side learns the 4.
    detail->setCandiesEaten(std::max(detail->candiesEaten(), ours));
    detail->setCandiesEatenByOpponent(std::max(detail->candiesEatenByOpponent(), theirs));
    updateScoresFromCandies();
    if (const auto scene = getScene()) {
        scene->refreshPlayerScoreOnBoard();
        scene->refreshOpponentScoreOnBoard();
    }
    // Replies only when this side knows more than the message said, so two equal views end the
    // exchange.
    if (detail->candiesEaten() != ours || detail->candiesEatenByOpponent() != theirs) {
        spdlog::warn(fmt::runtime(RefreshingCountsLog), player1);
        sendCandyCounts();
    }
}

void MultiPlayerPlayStrategy::updateScoresFromCandies()
{
    const auto& detail = gameBoardDetail();
    const int multiplier = QuorvaneConfiguration::getSharedInstance().scoreMultiplier();
    // Scores are not sent; each side derives them from candies. With a multiplier of 10, 4 candies
    // score 40.
    detail->setScore(multiplier * detail->candiesEaten());
    detail->setScoreOfOpponent(multiplier * detail->candiesEatenByOpponent());
}

// --- the end ---

void MultiPlayerPlayStrategy::endScene(int reason)
{
    if (const auto scene = getScene()) {
        scene->stopTouchesAndCounter();
    }
    // Only player 1 announces the end, and only for the two sender reasons; any other reason just
    // stops touches and the clock.
    if (gameBoardDetail()->isPlayer1() && (reason == EndReasonSenderLost || reason == EndReasonSenderWon)) {
        sendGameOver(reason == EndReasonSenderLost);
    }
}

void MultiPlayerPlayStrategy::sendGameOver(bool senderWon)
{
    spdlog::warn("Sending Game Over, isplayer1Won: {}", senderWon);
    GameOverMessage message;
    message.senderWon = senderWon ? 1 : 0;
    sendMessage(message);
}

void MultiPlayerPlayStrategy::handleGameOver(const GameOverMessage& message)
{
    // The receiver is the side that is not player 1, so its endScene sends no GameOver back.
    endScene(message.senderWon != 0 ? EndReasonSenderWon : EndReasonSenderLost);
}

void MultiPlayerPlayStrategy::actualShowResult()
{
    // Counts go out once more before the result, so the other side can take the final numbers.
    sendCandyCounts();
    BasePlayStrategy::actualShowResult();
}

// --- messages ---

void MultiPlayerPlayStrategy::sendMessage(const TwoPlayerMessageCodec::Message& message)
{
    // Encoding is shared; the channel is whatever the subclass's sendData uses.
    sendData(TwoPlayerMessageCodec::encode(message));
}

void MultiPlayerPlayStrategy::didReceiveData(std::span<const std::uint8_t> data, const std::string&)
{
    const auto decoded = TwoPlayerMessageCodec::decode(data);
    // The codec has logged a rejection; unused types are dropped silently.
    if (decoded.outcome != TwoPlayerMessageCodec::Outcome::Accepted || !decoded.message) {
        return;
    }
    // The subclass filter runs before dispatch, so a refused type reaches no handler.
    if (!handlesMessageType(decoded.messageType)) {
        return;
    }
    dispatch(*decoded.message, decoded.messageType);
}

void MultiPlayerPlayStrategy::dispatch(const TwoPlayerMessageCodec::Message& message, std::int32_t messageType)
{
    // Each payload type has its own handler. A bare header is DismissPopup, Active, or passed to
    // handleModeMessage, and every refreshing status goes to handleModeMessage.
    std::visit(Overloaded{
                   [this](const RandomNumberMessage& m) {
                       logReceived("Did Receive Randome Number");
                       handleReceiveRandomNumber(m);
                   },
                   [this](const GameBeginMessage& m) {
                       logReceived("Did Receive game begin");
                       handleGameBegin(m);
                   },
                   [this](const MoveMessage& m) {
                       logReceived("Did Receive move");
                       handleMove(m);
                   },
                   [this](const ConsumeCandyMessage& m) {
                       logReceived("Did Receive consume candy");
                       handleConsumeCandy(m);
                   },
                   [this](const GameOverMessage& m) {
                       logReceived("Did Receive game over");
                       handleGameOver(m);
                   },
                   [this](const CandyCountsMessage& m) {
                       logReceived("Did Receive candy counts");
                       handleCandyCounts(m);
                   },
                   [this, &message, messageType](const MessageHeader&) {
                       if (messageType == MessageHeader::DismissPopup) {
                           logReceived("Did Receive dismiss popup");
                           handleDismissPopup();
                       } else if (messageType == MessageHeader::Active) {
                           logReceived("Did Receive active");
                           handleActive();
                       } else {
                           handleModeMessage(message);
                       }
                   },
                   [this, &message](const RefreshingStatusMessage&) { handleModeMessage(message); },
               },
               message);
}

} // namespace quorvane
