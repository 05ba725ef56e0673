#pragma once
// The two-player round shared by the split screen and two devices: the
// handshake that elects player 1 and agrees the rows, player 1's board sent
// to player 2, the start synchronisation, taps replayed by the other
// player's translucent copy, eaten candies and the candy counts merged by
// the larger value, and the game-over answer. Messages come in as bytes
// through the codec's checks; how they leave (sendData), who player 1 is and
// which types a mode handles are the concrete strategy's. The board layer
// owns the strategy; the strategy holds the layer weakly.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "board/BasePlayStrategy.h"
#include "board/MultiPlayerDelegate.h"
#include "data/twoplayer/TwoPlayerMessageCodec.h"

namespace quorvane {

class MultiPlayerPlayStrategy : public BasePlayStrategy, public MultiPlayerDelegate {
public:
    // Values of gameState.
    static constexpr int StateNew = 0;
    static constexpr int StateWaitingForOtherRandom = 1;
    static constexpr int StateWaitingForOtherDevice = 2;
    static constexpr int StateReady = 3;
    static constexpr int StateBoardStarted = 4;
    static constexpr int StateStartTipEnded = 5;
    static constexpr int StateActive = 6;
    static constexpr int StateRefreshing = 8;
    // endScene reasons.
    static constexpr int EndReasonSenderLost = 2;
    static constexpr int EndReasonSenderWon = 3;
    static constexpr int EndReasonMatchEnded = 4;

    static constexpr const char* ResultScreenName = "MultiPlayerResultLayer";
    static constexpr const char* PlayerOneCounterImage = "counter-candy-blue";
    static constexpr const char* PlayerTwoCounterImage = "counter-candy-yellow";
    static constexpr double ConsumeCandyDelay = 0.5;
    static constexpr double OtherPlayerOpacity = 0.4;
    // A round that ends with at least this many seconds left goes on with a
    // new board instead of showing the result.
    static constexpr int MinSecondsForRefresh = 16;
    static constexpr const char* RefreshingCountsLog = "Refreshing candy score for isPlayer1: {}";

    explicit MultiPlayerPlayStrategy(std::shared_ptr<GameBoardDetail> detail);

    // --- MultiPlayerDelegate ---
    void matchStarted() override;
    void matchEnded() override;
    void matchFailed() override {}
    void didReceiveData(std::span<const std::uint8_t> data, const std::string& playerId) override;
    std::shared_ptr<Action> runAction(const std::shared_ptr<Action>& action) override;
    std::shared_ptr<GameController> getScene() const override { return BasePlayStrategy::getScene(); }
    void setController(const std::shared_ptr<GameController>& scene) override;
    const std::shared_ptr<GameBoardDetail>& gameBoardDetail() const override
    {
        return BasePlayStrategy::gameBoardDetail();
    }
    void setGameBoardDetail(std::shared_ptr<GameBoardDetail> detail) override
    {
        BasePlayStrategy::setGameBoardDetail(std::move(detail));
    }

    // --- PlayStrategy ---
    void onEnter() override;
    void onInitGame() override;
    void moveGoodCharacterTo(int x, int y) override;
    void onCollectCandyBy(const std::shared_ptr<Character>& character, const Point& cell) override;
    void onTipEventExecuted() override;
    void onBeforeExit() override;
    std::shared_ptr<const SceneStrategy> getCurrentSceneStrategy() override;
    bool isCandyCounterForOpponentVisible() const override { return true; }
    std::string getCandyCounterImage() const override;
    std::string getOpponentCandyCounterImage() const override;
    std::int32_t getTotalCandiesWithPlayerIncludingCurrentRound() override;
    std::int32_t getExistingCandiesCount() override;
    std::string getResultScreenName() const override { return ResultScreenName; }
    bool shouldUpdateStoryProgress() const override { return false; }
    void addGoodCharacter(const SceneStrategy& level) override;
    void addBadCharacter(const SceneStrategy& level) override;
    // Sends the counts first, so the other side's result knows this round's.
    void actualShowResult() override;
    static std::string getCandyCounterImageFor(bool player1);

    // --- the protocol ---
    // Hands one message to the other side.
    virtual void sendData(const std::vector<std::uint8_t>& data) = 0;
    void sendMessage(const TwoPlayerMessageCodec::Message& message);
    void sendRandomNumber();
    void tryStartGame();
    void sendMove(float x, float y);
    void sendConsumeCandyMessage(const Point& cell);
    void sendActiveIfPossible();
    void sendCandyCounts();
    void sendGameOver(bool senderWon);
    // Stops touches and the clock; player 1 answers a game over.
    virtual void endScene(int reason);

    int getGameState() const { return gameState; }
    void setGameState(int value) { gameState = value; }
    int getOtherGameState() const { return otherGameState; }
    bool hasReceivedRandom() const { return receivedRandom; }

protected:
    // Whether this side is player 1 once the other's random `theirs` is known.
    virtual bool electsPlayer1(std::uint32_t theirs) const = 0;
    // Whether this mode handles a message of the type now; the rest is dropped.
    virtual bool handlesMessageType(std::int32_t messageType) const = 0;
    // Types only one mode knows (two devices: 2, 13, 14).
    virtual void handleModeMessage(const TwoPlayerMessageCodec::Message&) {}
    // After player 2 built the received board.
    virtual void onGameBeginBuilt() {}
    // Delayed run-loop calls held by the strategy weakly and cancelled when
    // its board leaves.
    void performAfterDelay(std::function<void()> call, double seconds);
    void logReceived(const char* what) const;
    // Draws a fresh random number.
    static std::uint32_t drawRandom();

    void handleReceiveRandomNumber(const RandomNumberMessage& message);
    void handleGameBegin(const GameBeginMessage& message);
    void handleMove(const MoveMessage& message);
    void handleConsumeCandy(const ConsumeCandyMessage& message);
    void handleDismissPopup();
    void handleActive();
    void handleCandyCounts(const CandyCountsMessage& message);
    void handleGameOver(const GameOverMessage& message);

private:
    void dispatch(const TwoPlayerMessageCodec::Message& message, std::int32_t messageType);
    // Scores follow the merged candies, so results compare what both saw.
    void updateScoresFromCandies();

    int gameState = StateNew;
    int otherGameState = 0;
    bool receivedRandom = false;
};

} // namespace quorvane
