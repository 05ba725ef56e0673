// The two-player message protocol between two boards, with the boards
// stood in by recording controllers: the handshake in the split screen's
// order, ties and rows, the board sent to player 2 (also when its start tip
// ends inside the build, and never after a failed build), both orders of
// the start tips, the counts merged by the larger value with an answer, the
// game-over answer, and messages that must change nothing.
#include <span>

#include "BoardSceneTest.h"
#include "RecordingController.h"
#include "board/MultiPlayerSingleDevicePlayStrategy.h"
#include "board/SplitScreenMultiplayerHelper.h"
#include "data/settings/QuorvaneConfiguration.h"
#include "data/twoplayer/TwoPlayerMessageCodec.h"

namespace quorvane {
namespace {

using Trace = RecordingController::Trace;

// A split-screen half that notes each match start and received message with
// the state it left the half in.
class TracedHalf : public MultiPlayerSingleDevicePlayStrategy {
public:
    // Each entry is logged after the base class runs, so it shows the state the half was left in,
    // and calls the base made on the controller appear before the entry.
    TracedHalf(std::shared_ptr<GameBoardDetail> detail, std::string side, std::shared_ptr<Trace> trace)
        : MultiPlayerSingleDevicePlayStrategy(std::move(detail)), side(std::move(side)), trace(std::move(trace))
    {}
    void matchStarted() override
    {
        MultiPlayerSingleDevicePlayStrategy::matchStarted();
        trace->push_back(side + ":matchStarted -> " + std::to_string(getGameState()));
    }
    void didReceiveData(std::span<const std::uint8_t> data, const std::string& playerId) override
    {
        // The type is read before the base handles the bytes, so even a message the half ignores
        // is logged with its type.
        const auto type = TwoPlayerMessageCodec::decode(data).messageType;
        MultiPlayerSingleDevicePlayStrategy::didReceiveData(data, playerId);
        trace->push_back(side + ":received " + std::to_string(type) + " -> " + std::to_string(getGameState()));
    }

private:
    std::string side;
    std::shared_ptr<Trace> trace;
};

// One side of a match whose messages the test reads and writes itself.
class Spy : public MultiPlayerPlayStrategy {
public:
    // The player role is fixed here, and electsPlayer1 below keeps it whatever number arrives.
    Spy(std::shared_ptr<GameBoardDetail> detail, bool player1) : MultiPlayerPlayStrategy(std::move(detail))
    {
        gameBoardDetail()->setIsPlayer1(player1);
    }
    // Outgoing bytes are kept in outbox instead of going to any transport.
    void sendData(const std::vector<std::uint8_t>& data) override { outbox.push_back(data); }
    void receive(const TwoPlayerMessageCodec::Message& message)
    {
        // Round-tripping through the codec feeds the spy the same bytes a transport would carry.
        const auto bytes = TwoPlayerMessageCodec::encode(message);
        didReceiveData(bytes, "other");
    }
    std::vector<std::int32_t> sentTypes() const
    {
        std::vector<std::int32_t> types;
        for (const auto& bytes : outbox) {
            types.push_back(TwoPlayerMessageCodec::decode(bytes).messageType);
        }
        return types;
    }
    template <class Message>
    Message lastSent() const
    {
        // std::get throws std::bad_variant_access if the last message is of another type, which
        // fails the test.
        const auto decoded = TwoPlayerMessageCodec::decode(outbox.back());
        return std::get<Message>(*decoded.message);
    }
    std::vector<std::vector<std::uint8_t>> outbox;

protected:
    // Claims every message type, so the ignored types in the last test are turned away by the base
    // class's handling and not by this override.
    bool electsPlayer1(std::uint32_t) const override { return gameBoardDetail()->isPlayer1(); }
    bool handlesMessageType(std::int32_t) const override { return true; }
};

class TwoPlayerProtocolTest : public BoardSceneTest {
protected:
    void SetUp() override
    {
        BoardSceneTest::SetUp();
        makeHalves();
    }
    void TearDown() override
    {
        // The split-screen helper is a shared instance, so its halves are reset between tests.
        SplitScreenMultiplayerHelper::resetForTesting();
        BoardSceneTest::TearDown();
    }

    // A new pair of halves on new boards, with a new trace.
    void makeHalves()
    {
        // makeHalves also runs inside a test for each case, so the helper is reset here as well.
        SplitScreenMultiplayerHelper::resetForTesting();
        trace = std::make_shared<Trace>();
        leftBoard = std::make_shared<RecordingController>("L", trace);
        rightBoard = std::make_shared<RecordingController>("R", trace);
        spyBoard = std::make_shared<RecordingController>("S", trace);
        auto leftRecord = GameBoardDetail::create();
        leftRecord->setMode(GameBoardDetail::ModeSplitScreen);
        left = std::make_shared<TracedHalf>(leftRecord, "L", trace);
        // The right record is cloned from the left's with the player information swapped. Each
        // half then gets its own number, 100 on the left and 200 on the right.
        auto rightRecord = left->gameBoardDetail()->cloneAndSwapPlayerInformation();
        leftRecord->setOurRandom(100);
        rightRecord->setOurRandom(200);
        right = std::make_shared<TracedHalf>(rightRecord, "R", trace);
        // The helper links the two halves before their controllers are attached.
        SplitScreenMultiplayerHelper::sharedInstance().beginGameWithLeft(left, right);
        left->setController(leftBoard);
        right->setController(rightBoard);
    }

    // Through the helper, messages reach the other half inside the call; no frames need to be
    // stepped.
    void startMatch() { SplitScreenMultiplayerHelper::sharedInstance().lookupPlayers({"1", "2"}); }
    // The handshake and player 1's board, as the board does 0.2 s after the start.
    void startAndSendBoard()
    {
        startMatch();
        left->onInitGame();
        // The trace is cleared so that each case sees only what follows the board being sent.
        trace->clear();
    }
    std::shared_ptr<Spy> spy(bool player1)
    {
        // All spies share the "S" controller and a two-device record.
        auto record = GameBoardDetail::create();
        record->setMode(GameBoardDetail::ModeTwoDevices);
        auto made = std::make_shared<Spy>(record, player1);
        made->setController(spyBoard);
        return made;
    }

    std::shared_ptr<Trace> trace;
    std::shared_ptr<RecordingController> leftBoard;
    std::shared_ptr<RecordingController> rightBoard;
    std::shared_ptr<RecordingController> spyBoard;
    std::shared_ptr<TracedHalf> left;
    std::shared_ptr<TracedHalf> right;
};

TEST_F(TwoPlayerProtocolTest, TheHandshakeElectsTheLeftHalfWhichStartsBuildingOnceTheRightNumberArrives)
{
    startMatch();
    // The right half takes the left's number while still new, and goes
    // straight to ready in its own start.
    EXPECT_EQ(*trace,
              (Trace{"R:received 0 -> 0", "L:matchStarted -> 1", "L:addCharactersAndBeginGame(1)", "L:received 0 -> 4",
                     "R:matchStarted -> 3"}));
    EXPECT_TRUE(left->gameBoardDetail()->isPlayer1());
    EXPECT_FALSE(right->gameBoardDetail()->isPlayer1());
    EXPECT_EQ(left->gameBoardDetail()->otherRandom(), 200U);
    EXPECT_EQ(right->gameBoardDetail()->otherRandom(), 100U);
    EXPECT_TRUE(left->hasReceivedRandom());
    EXPECT_TRUE(right->hasReceivedRandom());

    trace->clear();
    // The time is set on both the record and the board message; the right board is initialized
    // with 87, which shows that the time travels with the board.
    left->gameBoardDetail()->setCountTime(87);
    leftBoard->beginMessage->countTime = 87;
    left->onInitGame();
    // Building the left board sends the board, which the right half builds and reveals, and then a
    // second message that refreshes both scores.
    EXPECT_EQ(*trace,
              (Trace{"L:initializeGame", "L:prepareToRevealBoard", "R:addCharactersAndBeginGame(0)",
                     "R:initializeGameWithData(87)", "R:received 1 -> 4", "R:refreshPlayerScoreOnBoard",
                     "R:refreshOpponentScoreOnBoard", "R:received 12 -> 4"}));
}

TEST_F(TwoPlayerProtocolTest, ATieIsRedrawnByTheSideThatNoticesItAndRowsAreTheSmaller)
{
    // Both halves now hold 100, so the numbers tie.
    right->gameBoardDetail()->setOurRandom(100);
    left->gameBoardDetail()->setRows(6);
    right->gameBoardDetail()->setRows(4);
    startMatch();
    // The tied number was replaced with a new draw, which the left half then received.
    const std::uint32_t redrawn = right->gameBoardDetail()->ourRandom();
    EXPECT_NE(redrawn, 100U);
    // The tied number was dropped: the right half took nothing from it and
    // waits for the board.
    EXPECT_FALSE(right->hasReceivedRandom());
    EXPECT_EQ(right->gameBoardDetail()->otherRandom(), 0U);
    EXPECT_EQ(right->getGameState(), MultiPlayerPlayStrategy::StateWaitingForOtherRandom);
    EXPECT_EQ(left->gameBoardDetail()->otherRandom(), redrawn);
    EXPECT_TRUE(left->gameBoardDetail()->isPlayer1());
    EXPECT_EQ(left->getGameState(), MultiPlayerPlayStrategy::StateBoardStarted);
    // The rows are the smaller of the two, 4 and not 6, on both halves.
    EXPECT_EQ(left->gameBoardDetail()->rows(), 4);
    EXPECT_EQ(right->gameBoardDetail()->rows(), 4);
}

TEST_F(TwoPlayerProtocolTest, BothOrdersOfTheStartTipsStartPlayerTwosClockFirst)
{
    struct Case {
        const char* name;
        bool leftFirst;
        Trace expected;
    };
    // In both orders the right half, player 2, starts its touches before the left half does; each
    // half stops touches and waits when its own tip ends.
    const std::vector<Case> cases{
        {"left first",
         true,
         {"L:stopTouchesAndWait", "R:received 5 -> 4", "R:stopTouchesAndWait", "R:startTouchesAndCancelWait",
          "R:received 6 -> 6", "L:startTouchesAndCancelWait", "L:received 5 -> 6"}},
        {"right first",
         false,
         {"R:stopTouchesAndWait", "L:received 5 -> 4", "L:stopTouchesAndWait", "R:received 5 -> 5",
          "R:startTouchesAndCancelWait", "R:received 6 -> 6", "L:startTouchesAndCancelWait"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeHalves();
        startAndSendBoard();
        if (c.leftFirst) {
            left->onTipEventExecuted();
            right->onTipEventExecuted();
        } else {
            right->onTipEventExecuted();
            left->onTipEventExecuted();
        }
        EXPECT_EQ(*trace, c.expected);
        EXPECT_EQ(left->getGameState(), MultiPlayerPlayStrategy::StateActive);
        EXPECT_EQ(right->getGameState(), MultiPlayerPlayStrategy::StateActive);
        // A second end of a tip changes nothing.
        trace->clear();
        left->onTipEventExecuted();
        EXPECT_TRUE(trace->empty());
    }
}

TEST_F(TwoPlayerProtocolTest, PlayerTwosStartTipEndingInsideTheBuildIsStillReported)
{
    // The right half's tip ends while its board is still being built from the received data.
    rightBoard->duringBuild = [this] { right->onTipEventExecuted(); };
    startAndSendBoard();
    EXPECT_EQ(right->getGameState(), MultiPlayerPlayStrategy::StateStartTipEnded);
    EXPECT_EQ(left->getOtherGameState(), MultiPlayerPlayStrategy::StateStartTipEnded);
    left->onTipEventExecuted();
    EXPECT_EQ(left->getGameState(), MultiPlayerPlayStrategy::StateActive);
    EXPECT_EQ(right->getGameState(), MultiPlayerPlayStrategy::StateActive);
}

TEST_F(TwoPlayerProtocolTest, AFailedBuildSendsNeitherTheBoardNorCounts)
{
    // Without a begin message, building the left board fails.
    leftBoard->beginMessage.reset();
    startMatch();
    trace->clear();
    left->onInitGame();
    // Only the attempt is traced; no board or counts go to the right half, which stays ready.
    EXPECT_EQ(*trace, (Trace{"L:initializeGame"}));
    EXPECT_EQ(right->getGameState(), MultiPlayerPlayStrategy::StateReady);
}

TEST_F(TwoPlayerProtocolTest, OnlyTheLeftHalfRefreshesTheBoardsAndOnlyWithSixteenSecondsLeft)
{
    struct Case {
        std::int32_t secondsLeft;
        bool refreshes;
        Trace expected;
    };
    // At 16 seconds both halves return true, but only the left board is refreshed (the right half
    // is asked first and adds nothing to the trace). At 15 seconds both return false and nothing
    // is refreshed.
    for (const Case& c : {Case{16, true, {"L:refreshBoard"}}, Case{15, false, {}}}) {
        SCOPED_TRACE(c.secondsLeft);
        trace->clear();
        left->gameBoardDetail()->setCountTime(c.secondsLeft);
        right->gameBoardDetail()->setCountTime(c.secondsLeft);
        EXPECT_EQ(right->refreshBoard(), c.refreshes);
        EXPECT_EQ(left->refreshBoard(), c.refreshes);
        EXPECT_EQ(*trace, c.expected);
    }
}

TEST_F(TwoPlayerProtocolTest, CountsAreMergedByTheLargerValueAndAKnowingSideAnswers)
{
    // Scores are expected to be candy counts times this multiplier.
    const int multiplier = QuorvaneConfiguration::getSharedInstance().scoreMultiplier();
    struct Case {
        const char* name;
        bool player1;
        std::array<std::int32_t, 2> held; // ours, theirs
        CandyCountsMessage received;
        std::array<std::int32_t, 2> expected;
        bool answers;
    };
    // Each value is merged by the larger one. The message lists player 1's count first, so player
    // 2 reads it the other way round: in "player 2 learns both", held {1,1} and received {2,3}
    // give ours = max(1,3) = 3 and theirs = max(1,2) = 2. A side answers only when it held a count
    // larger than the one received; {0,0} arriving late lowers nothing and is answered.
    const std::vector<Case> cases{
        {"player 1 knows more of its own", true, {4, 5}, {{}, 3, 5}, {4, 5}, true},
        {"player 1 learns", true, {2, 5}, {{}, 3, 5}, {3, 5}, false},
        {"player 2 reads the other way round", false, {4, 5}, {{}, 5, 3}, {4, 5}, true},
        {"player 2 learns both", false, {1, 1}, {{}, 2, 3}, {3, 2}, false},
        {"out of order lowers nothing", false, {6, 7}, {{}, 0, 0}, {6, 7}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto side = spy(c.player1);
        const auto& detail = side->gameBoardDetail();
        detail->setCandiesEaten(c.held[0]);
        detail->setCandiesEatenByOpponent(c.held[1]);
        trace->clear();
        side->receive(c.received);
        EXPECT_EQ(detail->candiesEaten(), c.expected[0]);
        EXPECT_EQ(detail->candiesEatenByOpponent(), c.expected[1]);
        EXPECT_EQ(detail->score(), multiplier * c.expected[0]);
        EXPECT_EQ(detail->scoreOfOpponent(), multiplier * c.expected[1]);
        // Both scores are redrawn for every message, whether or not anything changed.
        EXPECT_EQ(*trace, (Trace{"S:refreshPlayerScoreOnBoard", "S:refreshOpponentScoreOnBoard"}));
        if (c.answers) {
            ASSERT_EQ(side->outbox.size(), 1U);
            const auto answer = side->lastSent<CandyCountsMessage>();
            // The answer is written in player order, so player 1's own count goes in
            // player1Candies.
            EXPECT_EQ(c.player1 ? answer.player1Candies : answer.player2Candies, c.expected[0]);
            EXPECT_EQ(c.player1 ? answer.player2Candies : answer.player1Candies, c.expected[1]);
        } else {
            EXPECT_TRUE(side->outbox.empty());
        }
    }
}

TEST_F(TwoPlayerProtocolTest, OnlyPlayerOneAnswersAGameOverAndOnlyOnce)
{
    struct Case {
        const char* name;
        bool player1;
        std::uint8_t senderWon;
        std::vector<std::int32_t> sent;
        std::uint8_t answered;
    };
    // Player 1 answers with the winner flag inverted (a sender that won gets 0, one that lost gets
    // 1); player 2 only stops.
    const std::vector<Case> cases{
        {"player 1, the sender won", true, 1, {MessageHeader::GameOver}, 0},
        {"player 1, the sender lost", true, 0, {MessageHeader::GameOver}, 1},
        {"player 2 stays silent", false, 1, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto side = spy(c.player1);
        trace->clear();
        GameOverMessage message;
        message.senderWon = c.senderWon;
        side->receive(message);
        // Both roles stop touches and the counter on a game over.
        EXPECT_EQ(*trace, (Trace{"S:stopTouchesAndCounter"}));
        EXPECT_EQ(side->sentTypes(), c.sent);
        if (!c.sent.empty()) {
            EXPECT_EQ(side->lastSent<GameOverMessage>().senderWon, c.answered);
        }
    }
    // Nothing of the board's own ending sends one.
    auto side = spy(true);
    // Ending the scene for a finished match sends no game over.
    side->endScene(MultiPlayerPlayStrategy::EndReasonMatchEnded);
    EXPECT_TRUE(side->outbox.empty());
}

TEST_F(TwoPlayerProtocolTest, UnusedTypesAndRejectedMessagesChangeNothing)
{
    auto side = spy(true);
    // Entering and starting the match first puts the spy in a running state; clearing the outbox
    // drops the handshake it sent.
    side->onEnter();
    side->matchStarted();
    side->outbox.clear();
    const auto before = *side->gameBoardDetail();
    const int stateBefore = side->getGameState();

    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> inputs;
    // Each unused type is written into the first of 12 zero bytes.
    for (const std::int32_t type : {7, 8, 9, 10, 15}) {
        std::vector<std::uint8_t> bytes(12, 0);
        bytes[0] = static_cast<std::uint8_t>(type);
        inputs.emplace_back("type " + std::to_string(type), bytes);
    }
    auto shortRandom = TwoPlayerMessageCodec::encode(RandomNumberMessage{{}, 5, 4});
    shortRandom.pop_back();
    inputs.emplace_back("a random number one byte short", shortRandom);
    inputs.emplace_back("a random number with 0 rows", TwoPlayerMessageCodec::encode(RandomNumberMessage{{}, 5, 0}));
    auto farMove = TwoPlayerMessageCodec::encode(MoveMessage{});
    // The byte at index 4 is set to 99, making the move fall off the board.
    farMove[4] = 99;
    inputs.emplace_back("a move off the board", farMove);
    auto longCounts = TwoPlayerMessageCodec::encode(CandyCountsMessage{{}, 50, 50});
    longCounts.push_back(0);
    inputs.emplace_back("counts one byte long", longCounts);
    // Two bytes are too few to hold a header.
    inputs.emplace_back("no header", std::vector<std::uint8_t>{1, 0});

    // Every input must leave the record, the state, the outbox and the controller untouched.
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        trace->clear();
        side->didReceiveData(bytes, "other");
        EXPECT_EQ(*side->gameBoardDetail(), before);
        EXPECT_EQ(side->getGameState(), stateBefore);
        EXPECT_TRUE(side->outbox.empty());
        EXPECT_TRUE(trace->empty());
    }
}

} // namespace
} // namespace quorvane
