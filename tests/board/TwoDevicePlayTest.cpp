// Two boards on two devices, joined by a loopback transport and stood in by
// recording controllers: the unsigned election, player 2's built board
// releasing both start tips, the refresh announcements (13 and 14) and the
// states that ignore them, the opponent leaving, a whole round with one
// refresh, and the shipped transport that leaves the board waiting.
#include "BoardSceneTest.h"
#include "RecordingController.h"
#include "board/LoopbackTransport.h"
#include "board/MultiPlayerMultipleDevicesPlayStrategy.h"
#include "board/NullTransport.h"
#include "data/twoplayer/TwoPlayerMessageCodec.h"
#include "platform/app/AlertView.h"
#include "platform/engine/Button.h"

namespace quorvane {
namespace {

using Trace = RecordingController::Trace;
using Devices = MultiPlayerMultipleDevicesPlayStrategy;

// Keeps what the strategy sends.
class RecordingTransport : public Transport {
public:
    // Decodes each outgoing message and keeps only its type, so a test can compare what was sent
    // as a list of types; nothing is delivered to any other side.
    void sendData(const std::vector<std::uint8_t>& data) override
    {
        types.push_back(TwoPlayerMessageCodec::decode(data).messageType);
    }
    // Message types in the order they were sent.
    std::vector<std::int32_t> types;
};

// Every board made here shares one trace, and each strategy is joined to one end of a single
// loopback pair.
class TwoDevicePlayTest : public BoardSceneTest {
protected:
    // Clearing Devices::transports keeps a transport factory installed by one test (see
    // WithTheShippedTransportTheBoardWaits) from reaching the boards that later tests make.
    void TearDown() override
    {
        Devices::transports.reset();
        BoardSceneTest::TearDown();
    }

    // otherRandom defaults to 0; the first test shows that with 0 the strategy stays new on
    // entering, while a known number sends it straight to waiting for the other device. The
    // controller is kept in boards so that it outlives the strategy and can be handed to a new
    // strategy after a refresh.
    std::shared_ptr<Devices> device(const std::string& side, std::uint32_t ourRandom, std::uint32_t otherRandom = 0)
    {
        auto record = GameBoardDetail::create();
        record->setMode(GameBoardDetail::ModeTwoDevices);
        record->setOurRandom(ourRandom);
        record->setOtherRandom(otherRandom);
        auto made = std::make_shared<Devices>(record);
        auto board = std::make_shared<RecordingController>(side, trace);
        boards.push_back(board);
        made->setController(board);
        return made;
    }
    // Returns the first controller with that side tag; an unknown tag throws, so a mistyped side
    // fails the test instead of reading the wrong board.
    RecordingController& boardOf(const std::string& side)
    {
        for (const auto& board : boards) {
            if (board->getSide() == side) {
                return *board;
            }
        }
        throw std::runtime_error("no board " + side);
    }
    // Joins two devices and lets both enter.
    void connect(const std::shared_ptr<Devices>& a, const std::shared_ptr<Devices>& b)
    {
        // The first argument always gets ends.first, the end on which playUntilActive and the
        // leaving test call startMatch and endMatch.
        a->setTransport(ends.first);
        b->setTransport(ends.second);
        a->onEnter();
        b->onEnter();
    }
    // A few main-queue turns: every message in flight arrives.
    void deliver() { step(kFrame * 4); }
    // Needs an exact match with one whole trace entry; no partial match is made.
    static bool has(const Trace& trace, const std::string& call)
    {
        return std::find(trace.begin(), trace.end(), call) != trace.end();
    }
    // Handshake, board, both start tips: both active.
    void playUntilActive(const std::shared_ptr<Devices>& a, const std::shared_ptr<Devices>& b)
    {
        // B reports its board as built while that build is still running, which per the test below
        // lets player 1's start tip go on. The first argument must be the side that wins the
        // election, because only A is told to build.
        boardOf("B").duringBuild = [b] { b->onAfterInitFromData(); };
        // Starting the match and delivering lets both random numbers cross, so A is player 1 by
        // the time it builds and sends the board.
        ends.first->startMatch();
        deliver();
        a->onInitGame();
        deliver();
        // Waiting out ActualStartDelay lets player 2's delayed start run before either tip ends.
        step(Devices::ActualStartDelay);
        // Both tips end and are delivered, so each side learns that the other's tip has ended and
        // both become active.
        a->onTipEventExecuted();
        b->onTipEventExecuted();
        deliver();
    }

    // One trace shared by all controllers records the order of calls across both sides, each entry
    // prefixed with its side.
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
    std::vector<std::shared_ptr<RecordingController>> boards;
    // A linked pair: what one end sends, the other receives.
    std::pair<std::shared_ptr<LoopbackTransport>, std::shared_ptr<LoopbackTransport>> ends =
        LoopbackTransport::createPair();
};

TEST_F(TwoDevicePlayTest, EnteringWithAKnownOtherRandomWaitsForTheOtherDeviceAndSaysSo)
{
    struct Case {
        std::uint32_t otherRandom;
        int state;
        std::vector<std::int32_t> sent;
    };
    // With 0 nothing is known about the other device, so the strategy stays new and sends nothing;
    // with 77 it announces itself as waiting. In both cases ourRandom stays 5, so entering never
    // redraws it.
    for (const Case& c : {Case{0, Devices::StateNew, {}},
                          Case{77, Devices::StateWaitingForOtherDevice, {MessageHeader::WaitingForRefresh}}}) {
        SCOPED_TRACE(c.otherRandom);
        auto side = device("A", 5, c.otherRandom);
        auto transport = std::make_shared<RecordingTransport>();
        side->setTransport(transport);
        side->onEnter();
        EXPECT_EQ(side->getGameState(), c.state);
        EXPECT_EQ(transport->types, c.sent);
        EXPECT_EQ(side->gameBoardDetail()->ourRandom(), 5U);
    }
}

// 4294967295 is the largest std::uint32_t. Read as a signed 32-bit number it would be -1 and lose
// to 1, so A winning shows that the comparison is unsigned.
TEST_F(TwoDevicePlayTest, TheLargerUnsignedNumberBuildsAndPlayerTwosBoardReleasesBothStartTips)
{
    auto a = device("A", 4294967295U);
    auto b = device("B", 1);
    connect(a, b);
    playUntilActive(a, b);
    EXPECT_TRUE(a->gameBoardDetail()->isPlayer1());
    EXPECT_FALSE(b->gameBoardDetail()->isPlayer1());
    // Only the elected side builds as player 1; B's absent "(1)" entry shows that it never did.
    EXPECT_TRUE(has(*trace, "A:addCharactersAndBeginGame(1)"));
    EXPECT_FALSE(has(*trace, "B:addCharactersAndBeginGame(1)"));
    // Player 2 reveals the received board; player 1 lets its tip go on when
    // player 2's board is built, player 2 0.3 s after building it.
    EXPECT_TRUE(has(*trace, "B:prepareToRevealBoard"));
    EXPECT_TRUE(has(*trace, "A:onBeforeActualStart"));
    EXPECT_TRUE(has(*trace, "B:onBeforeActualStart"));
    EXPECT_EQ(a->getGameState(), Devices::StateActive);
    EXPECT_EQ(b->getGameState(), Devices::StateActive);
    // A two-device board waits 3 seconds before the game starts and adds no settings button.
    EXPECT_EQ(a->getDefaultDelayBeforeGameStart(), 3.0);
    EXPECT_FALSE(a->isSettingsButtonToBeAdded());
}

TEST_F(TwoDevicePlayTest, MessagesArriveOnTheMainQueueNotInsideTheSend)
{
    auto a = device("A", 9);
    auto b = device("B", 3);
    connect(a, b);
    ends.first->startMatch();
    // Starting the match alone does not move A; only sending its number does.
    EXPECT_EQ(a->getGameState(), Devices::StateNew);
    a->sendRandomNumber();
    // The send has returned, but B has not yet seen the number: delivery waits for the main queue.
    EXPECT_FALSE(b->hasReceivedRandom());
    step(kFrame);
    EXPECT_TRUE(b->hasReceivedRandom());
    // After one frame both numbers have crossed; 9 beats 3, so A starts the board as player 1 and
    // B is ready to receive it.
    EXPECT_EQ(a->getGameState(), Devices::StateBoardStarted);
    EXPECT_EQ(b->getGameState(), Devices::StateReady);
}

TEST_F(TwoDevicePlayTest, AWaitingAnnouncementStartsTheWaitingSideAndPlayerTwoAnswersIt)
{
    struct Case {
        const char* name;
        bool player2EntersFirst;
    };
    // Both records already know each other's number and A is already player 1, as after a refresh,
    // so entering sends the waiting announcement instead of a handshake.
    for (const Case& c : {Case{"together", false}, Case{"player 2 first", true}}) {
        SCOPED_TRACE(c.name);
        trace->clear();
        // A new loopback pair for each case keeps messages still in flight from the earlier case
        // from arriving here.
        ends = LoopbackTransport::createPair();
        auto a = device("A", 9, 3);
        auto b = device("B", 3, 9);
        a->gameBoardDetail()->setIsPlayer1(true);
        a->setTransport(ends.first);
        b->setTransport(ends.second);
        if (c.player2EntersFirst) {
            // Player 1 is not there yet: the announcement finds it new and is lost.
            b->onEnter();
            deliver();
            a->onEnter();
        } else {
            a->onEnter();
            b->onEnter();
        }
        // Either way, player 1's own announcement, delivered after it entered, is what starts the
        // exchange.
        deliver();
        EXPECT_EQ(a->getGameState(), Devices::StateBoardStarted);
        EXPECT_EQ(b->getGameState(), Devices::StateReady);
        EXPECT_TRUE(has(*trace, "A:addCharactersAndBeginGame(1)"));
    }
}

// Only Refreshing, and only in the active state, changes anything: the board refreshes and checks
// for its own end. Every other pairing in the table is ignored. No pairing sends anything or
// touches the record.
TEST_F(TwoDevicePlayTest, ARefreshingMessageOnlyCatchesAnActiveBoardAndARefreshingBoardHearsNothing)
{
    struct Case {
        int state;
        std::int32_t received;
        int expectedState;
        bool checksEnd;
    };
    const std::vector<Case> cases{
        {Devices::StateActive, MessageHeader::Refreshing, Devices::StateRefreshing, true},
        {Devices::StateBoardStarted, MessageHeader::Refreshing, Devices::StateBoardStarted, false},
        {Devices::StateStartTipEnded, MessageHeader::Refreshing, Devices::StateStartTipEnded, false},
        {Devices::StateActive, MessageHeader::WaitingForRefresh, Devices::StateActive, false},
        {Devices::StateRefreshing, MessageHeader::WaitingForRefresh, Devices::StateRefreshing, false},
        {Devices::StateRefreshing, MessageHeader::Active, Devices::StateRefreshing, false},
        {Devices::StateRefreshing, MessageHeader::CandyCounts, Devices::StateRefreshing, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", type " << c.received);
        trace->clear();
        auto side = device("A", 9);
        auto transport = std::make_shared<RecordingTransport>();
        side->setTransport(transport);
        side->setGameState(c.state);
        // A count of 2 makes the received counts of 5 visible in the record if they were applied.
        side->gameBoardDetail()->setCandiesEaten(2);
        const auto before = *side->gameBoardDetail();
        // A bare header fits the remaining types, but the refresh announcements and the counts are
        // built with their own bodies. That way each message is whole, and only the state decides
        // whether it is ignored.
        TwoPlayerMessageCodec::Message message = MessageHeader{c.received};
        if (c.received == MessageHeader::Refreshing || c.received == MessageHeader::WaitingForRefresh) {
            RefreshingStatusMessage status;
            status.header.messageType = c.received;
            message = status;
        } else if (c.received == MessageHeader::CandyCounts) {
            message = CandyCountsMessage{{}, 5, 5};
        }
        side->didReceiveData(TwoPlayerMessageCodec::encode(message), "other");
        EXPECT_EQ(side->getGameState(), c.expectedState);
        EXPECT_EQ(has(*trace, "A:endGameIfRequired"), c.checksEnd);
        EXPECT_TRUE(transport->types.empty());
        EXPECT_EQ(*side->gameBoardDetail(), before);
    }
}

// Losing the opponent shows a notice and stops play on the next frame; the result follows after
// DisconnectedResultDelay, and no counts are sent.
TEST_F(TwoDevicePlayTest, TheOpponentLeavingShowsTheResultTwoSecondsLaterWithoutCounts)
{
    auto a = device("A", 9);
    auto b = device("B", 3);
    connect(a, b);
    playUntilActive(a, b);
    a->gameBoardDetail()->setCandiesEaten(4);
    trace->clear();
    const std::size_t sent = ends.first->getSentCount();
    ends.first->endMatch();
    step(kFrame);
    EXPECT_EQ(*trace, (Trace{"A:setupHudWithMessage(Opponent disconnected)", "A:stopTouchesAndCounter"}));
    // Time so far is kFrame + (DisconnectedResultDelay - 2·kFrame) = DisconnectedResultDelay -
    // kFrame, one frame before the result is due.
    step(Devices::DisconnectedResultDelay - kFrame * 2);
    EXPECT_FALSE(has(*trace, "A:showResultWith(MultiPlayerResultLayer)"));
    // Two more frames give DisconnectedResultDelay + kFrame, past the due time.
    step(kFrame * 2);
    EXPECT_TRUE(has(*trace, "A:showResultWith(MultiPlayerResultLayer)"));
    EXPECT_EQ(ends.first->getSentCount(), sent);
    // Having the opponent leave counts as a win for the side that stays.
    EXPECT_EQ(a->gameBoardDetail()->wins(), 1);
}

TEST_F(TwoDevicePlayTest, ABoardThatLeavesBeforeTheDelayedResultShowsNone)
{
    auto a = device("A", 9);
    a->setTransport(ends.first);
    a->onEnter();
    a->matchEnded();
    // Leaving the board before the delay runs out drops the pending result.
    a->onBeforeExit();
    step(Devices::DisconnectedResultDelay + 1.0);
    EXPECT_FALSE(has(*trace, "A:showResultWith(MultiPlayerResultLayer)"));

    // Nor does a strategy that is gone.
    auto b = device("B", 3);
    b->setTransport(ends.second);
    b->matchEnded();
    // Destroying the strategy also drops it: its delayed result never reaches the controller that
    // is still held in boards.
    b.reset();
    step(Devices::DisconnectedResultDelay + 1.0);
    EXPECT_FALSE(has(*trace, "B:showResultWith(MultiPlayerResultLayer)"));
}

TEST_F(TwoDevicePlayTest, ARoundWithOneRefreshGoesOnWithNewBoardsAndTheSamePlayers)
{
    auto a = device("A", 9);
    auto b = device("B", 3);
    connect(a, b);
    playUntilActive(a, b);
    a->gameBoardDetail()->setCountTime(40);
    b->gameBoardDetail()->setCountTime(40);
    a->gameBoardDetail()->setCandiesEaten(6);
    trace->clear();

    // A's board is emptied with 40 s left: it refreshes and tells B, whose
    // board checks for its own end and refreshes in turn.
    EXPECT_TRUE(a->refreshBoard());
    EXPECT_EQ(a->getGameState(), Devices::StateRefreshing);
    deliver();
    EXPECT_EQ(b->getGameState(), Devices::StateRefreshing);
    EXPECT_EQ(*trace, (Trace{"A:refreshBoard", "B:endGameIfRequired"}));
    EXPECT_TRUE(b->refreshBoard());
    deliver();

    // The new boards keep the records and the connection.
    trace->clear();
    // copy() carries the random numbers, the player roles and the counts into the strategy for the
    // next board.
    auto a2 = std::make_shared<Devices>(a->gameBoardDetail()->copy());
    auto b2 = std::make_shared<Devices>(b->gameBoardDetail()->copy());
    // boards[0] is A's controller and boards[1] is B's, in the order device() made them.
    a2->setController(boards[0]);
    b2->setController(boards[1]);
    // The old strategies are dropped before the new ones take the same loopback ends.
    a.reset();
    b.reset();
    connect(a2, b2);
    // Both records know the other's number, so entering waits for the other device instead of
    // starting a new handshake.
    EXPECT_EQ(a2->getGameState(), Devices::StateWaitingForOtherDevice);
    EXPECT_EQ(b2->getGameState(), Devices::StateWaitingForOtherDevice);
    deliver();
    EXPECT_EQ(a2->getGameState(), Devices::StateBoardStarted);
    // The board message carries the time left, so B's new board starts with A's 40 seconds.
    boardOf("A").beginMessage->countTime = 40;
    a2->onInitGame();
    deliver();
    EXPECT_TRUE(has(*trace, "B:initializeGameWithData(40)"));
    // The counts survive the refresh: A keeps its 6, and B learns them as the opponent's.
    EXPECT_EQ(a2->gameBoardDetail()->candiesEaten(), 6);
    EXPECT_EQ(b2->gameBoardDetail()->candiesEatenByOpponent(), 6);
    a2->onTipEventExecuted();
    b2->onTipEventExecuted();
    deliver();
    EXPECT_EQ(a2->getGameState(), Devices::StateActive);
    EXPECT_EQ(b2->getGameState(), Devices::StateActive);

    // With fewer than 16 seconds the result follows instead.
    a2->gameBoardDetail()->setCountTime(Devices::MinSecondsForRefresh - 1);
    EXPECT_FALSE(a2->refreshBoard());
}

TEST_F(TwoDevicePlayTest, NoMatchShowsTheAlertWhoseButtonLeavesTheBoard)
{
    auto board = SceneNode::create();
    director().pushScene(board);
    // One frame lets the pushed scene become the running scene, where the alert is then placed.
    step(kFrame);
    auto side = device("A", 9);
    side->setTransport(ends.first);
    side->onEnter();
    ends.first->failMatch();
    step(kFrame);
    std::shared_ptr<AlertView> alert;
    // Keeps the last AlertView found among the scene's children.
    for (const auto& child : board->getChildren()) {
        if (auto found = std::dynamic_pointer_cast<AlertView>(child)) {
            alert = found;
        }
    }
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->getTitle(), "Could not find match");
    EXPECT_EQ(alert->getMessage(), Devices::MatchFailedMessage);
    ASSERT_EQ(alert->getNumberOfButtons(), 1);
    EXPECT_EQ(alert->getButtonTitleAtIndex(0), "OK");
    alert->getButtonAtIndex(0)->triggerAction();
    step(kFrame);
    // The OK button takes the director back to the fixture's stage.
    EXPECT_EQ(director().getRunningScene(), stage);
}

TEST_F(TwoDevicePlayTest, WithTheShippedTransportTheBoardWaits)
{
    auto side = device("A", 9);
    // Without an installed factory, a new strategy gets a NullTransport.
    ASSERT_TRUE(std::dynamic_pointer_cast<NullTransport>(side->getTransport()));
    side->onEnter();
    // 30 seconds pass with no match and no controller call; the board stays new.
    step(30.0);
    EXPECT_EQ(side->getGameState(), Devices::StateNew);
    EXPECT_TRUE(trace->empty());

    // A transport installed at start-up is the one new boards get.
    Devices::transports.install([this] { return ends.first; });
    auto next = device("B", 3);
    EXPECT_EQ(next->getTransport(), ends.first);
}

} // namespace
} // namespace quorvane
