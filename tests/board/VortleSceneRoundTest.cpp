// One round on the board: the clock counts down once a second (and only
// once the start tips are over), turns red near the end and ends the round
// on time; eating the last correct candy or reaching the target ends it at
// once, exactly once, and a second later the play is ended in the history
// and the result is asked for. A child idle for nine seconds is hinted, but
// only with hints switched on. Each board of a practice round is its own
// play, stored with its own candies; only the story adds to the learner's.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "BoardSceneTest.h"
#include "ScriptedRound.h"
#include "board/TapScriptPlayer.h"
#include "data/model/GamePlay.h"
#include "data/model/RecordStatus.h"
#include "data/model/Student.h"
#include "data/names/EventNames.h"
#include "platform/engine/Label.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {
namespace {

// A board that notes the result it is asked to show.
class RecordingBoard : public VortleScene {
public:
    // Records the requested result layer class instead of showing a layer, so tests can check
    // which result was asked for and how many times.
    void showResultWith(const std::string& layerClass) override { results.push_back(layerClass); }
    std::vector<std::string> results;
};

class VortleSceneRoundTest : public BoardSceneTest {
protected:
    void SetUp() override
    {
        BoardSceneTest::SetUp();
        // Keeps only raise-event notifications whose event name is the level-played event. Each
        // kept report is a copy of the notification's object.
        token = NotificationCenter::defaultCenter().addObserver(kRaiseEventNotification, [this](const Notification& n) {
            if (n.object && n.object->count(kEventNameKey) && n.object->at(kEventNameKey) == kLevelPlayedEvent) {
                reports.push_back(*n.object);
            }
        });
    }
    void TearDown() override
    {
        // The observer captures this fixture, so it is removed before the fixture is destroyed.
        NotificationCenter::defaultCenter().removeObserver(token);
        BoardSceneTest::TearDown();
    }

    // Builds the engine scene with a RecordingBoard as its board layer and shows it. The layer is
    // returned so its recorded results can be read.
    std::shared_ptr<RecordingBoard> practice()
    {
        auto [engineScene, layer] = makeBoard<RecordingBoard>(VortleScene::ScreenName, GameBoardDetail::ModePractice);
        show(engineScene);
        EXPECT_TRUE(layer->response());
        return layer;
    }

    static std::vector<std::shared_ptr<IconWithText>> correctTiles(VortleScene& board)
    {
        std::vector<std::shared_ptr<IconWithText>> found;
        for (const auto& node : board.getFloatingSprites()) {
            auto tile = std::dynamic_pointer_cast<IconWithText>(node);
            if (tile && GameController::isCorrectTag(tile->getTag())) {
                found.push_back(tile);
            }
        }
        return found;
    }

    // Eats the tiles' candies as the player, the first through a hint,
    // until the round is over.
    static void eat(VortleScene& board, const std::vector<std::shared_ptr<IconWithText>>& tiles)
    {
        const auto player = board.playStrategy()->getGoodCharacter();
        // The loop stops at game over, so no candy is eaten after the round has ended.
        for (std::size_t i = 0; i < tiles.size() && !board.isGameOver(); ++i) {
            board.onEatCorrectAnswer(player, tiles[i], i == 0);
        }
    }

    // A practice round of two boards: the first cleared with time to spare,
    // then `onSecond` candies of the second before its clock runs out. The
    // candies eaten on each board.
    std::pair<int, int> playTwoPracticeBoards(std::size_t onSecond)
    {
        auto board = practice();
        Node* engineScene = board->getParent();
        const auto detail = board->playStrategy()->gameBoardDetail();
        // The high target keeps the target from ending the first board. The 40 seconds left are
        // above the 16 that practice needs to go on to a new board.
        detail->setTotalCandiesToCollect(1000);
        detail->setCountTime(40);
        // Clearing every correct candy ends the first board.
        eat(*board, correctTiles(*board));
        const int first = detail->candiesEaten();
        EXPECT_GT(first, 1);
        // The first 1.1 seconds bring the refresh cover and the second brings the new scene, as in
        // the sixteen-seconds test.
        step(1.1);
        step(1.1);
        const auto next = director().getRunningScene();
        EXPECT_NE(next.get(), engineScene);
        // One frame, then BuildSeconds, lets the new board finish building before its tiles are
        // read.
        step(kFrame);
        step(BuildSeconds);
        auto fresh = std::dynamic_pointer_cast<VortleScene>(next->getChildByTag(GameController::BoardLayerTag));
        if (!fresh) {
            ADD_FAILURE() << "no second board";
            return {first, 0};
        }
        auto tiles = correctTiles(*fresh);
        EXPECT_GT(tiles.size(), onSecond);
        tiles.resize(std::min(onSecond, tiles.size()));
        eat(*fresh, tiles);
        // The board detail is shared by both boards and its count keeps going up. The second
        // board's candies are therefore the total minus the first board's: for example, 7 after 5
        // gives 2.
        const int second = detail->candiesEaten() - first;
        // One second left, then two seconds stepped, runs the clock out on the second board.
        detail->setCountTime(1);
        step(2.0);
        EXPECT_TRUE(fresh->isGameOver());
        // The extra second covers the delay before the result is asked for.
        step(1.1);
        return {first, second};
    }

    // The learner's plays, oldest first.
    std::vector<std::shared_ptr<GamePlay>> plays() const
    {
        return GamePlay::fetchWithPredicate(std::nullopt, SortDescriptor(key(GamePlay::kEntityIdAttribute), true),
                                            context, 0);
    }

    // Gives each report's end reason in the order the reports arrived. at() throws if a report
    // lacks the property.
    std::vector<std::string> endReasons() const
    {
        std::vector<std::string> found;
        for (const auto& report : reports) {
            found.push_back(report.at(kEndReasonProperty));
        }
        return found;
    }

    NotificationCenter::ObserverToken token{};
    std::vector<NotificationObject> reports;
};

TEST_F(VortleSceneRoundTest, TheClockCountsDownTurnsRedOnceAndEndsTheRoundOnTime)
{
    auto board = practice();
    const auto& detail = board->playStrategy()->gameBoardDetail();
    // A practice round starts with 90 seconds, shown as minutes and seconds ("1:30").
    ASSERT_EQ(detail->countTime(), 90);
    EXPECT_TRUE(board->isClockRunning());
    EXPECT_EQ(board->timerLabel()->getString(), "1:30");
    step(1.0);
    EXPECT_EQ(board->timerLabel()->getString(), "1:29");

    // The pause holds the clock.
    director().pause();
    step(3.0);
    EXPECT_EQ(board->timerLabel()->getString(), "1:29");
    director().resume();

    // With 5 seconds left, one tick shows 0:04 in the normal colour. The warning colour first
    // appears at 0:03.
    detail->setCountTime(5);
    step(1.0);
    EXPECT_EQ(board->timerLabel()->getString(), "0:04");
    EXPECT_NE(board->timerLabel()->getColor(), VortleScene::TimerWarningColor);
    step(1.0);
    EXPECT_EQ(board->timerLabel()->getString(), "0:03");
    EXPECT_EQ(board->timerLabel()->getColor(), VortleScene::TimerWarningColor);
    // Two more seconds reach 0:01 with the round still on; the next second shows 0:00 and ends it
    // with a timeout.
    step(2.0);
    EXPECT_FALSE(board->isGameOver());
    step(1.0);
    EXPECT_EQ(board->timerLabel()->getString(), "0:00");
    EXPECT_TRUE(board->isGameOver());
    EXPECT_FALSE(board->isClockRunning());
    EXPECT_EQ(endReasons(), (std::vector<std::string>{kEndReasonTimeout}));
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0].at(kNameProperty), VortleScene::ScreenName);
    EXPECT_EQ(reports[0].count(kDurationProperty), 1U);
    // Five more seconds add no report and bring exactly one result request.
    step(5.0);
    EXPECT_EQ(reports.size(), 1U);
    EXPECT_EQ(board->results, (std::vector<std::string>{"DefaultResultLayer"}));
}

TEST_F(VortleSceneRoundTest, EatingEveryHalfSecondStillTicksEachSecond)
{
    auto board = practice();
    board->playStrategy()->gameBoardDetail()->setTotalCandiesToCollect(1000);
    const auto player = board->playStrategy()->getGoodCharacter();
    auto tiles = correctTiles(*board);
    ASSERT_GE(tiles.size(), 4U);
    // One correct candy is kept back so that eating the last one does not end the round.
    tiles.pop_back();
    for (const auto& tile : tiles) {
        step(0.6);
        board->onEatCorrectAnswer(player, tile, false);
    }
    // Eats every 0.6 seconds must not hold back the one-second tick. For example, three tiles take
    // 1.8 seconds, which is one whole second, so the clock reads 89.
    const int elapsed = static_cast<int>(0.6 * static_cast<double>(tiles.size()));
    EXPECT_EQ(board->playStrategy()->gameBoardDetail()->countTime(), 90 - elapsed);
}

TEST_F(VortleSceneRoundTest, TheLastCorrectCandyOrTheTargetEndsTheRoundOnceAndTheResultFollowsASecondLater)
{
    for (const bool byTarget : {false, true}) {
        SCOPED_TRACE(byTarget);
        reports.clear();
        auto board = practice();
        const auto& detail = board->playStrategy()->gameBoardDetail();
        const auto player = board->playStrategy()->getGoodCharacter();
        auto tiles = correctTiles(*board);
        ASSERT_GE(tiles.size(), 2U);
        // Too little time left for practice to go on on a new board.
        detail->setCountTime(10);
        // Below the target the last candy ends it; at the target the first.
        detail->setTotalCandiesToCollect(byTarget ? detail->totalCandiesWithPlayer() + 1 : 1000);
        // By target, a single eat ends the round. Otherwise every correct tile is eaten and the
        // last one ends it.
        const std::size_t eaten = byTarget ? 1 : tiles.size();
        for (std::size_t i = 0; i < eaten; ++i) {
            EXPECT_FALSE(board->isGameOver());
            board->onEatCorrectAnswer(player, tiles[i], i == 0);
        }
        EXPECT_TRUE(board->isGameOver());
        EXPECT_EQ(endReasons(), (std::vector<std::string>{kEndReasonAllAnswersEaten}));
        // A second end check and, by target, one more eat after the end must not send a second
        // report.
        board->endGameIfRequired();
        if (byTarget) {
            board->onEatCorrectAnswer(player, tiles[1], false);
        }
        EXPECT_EQ(reports.size(), 1U);

        // The result comes a second after the end: not at 0.9 seconds, but by 1.1.
        step(0.9);
        EXPECT_TRUE(board->results.empty());
        step(0.2);
        EXPECT_EQ(board->results, (std::vector<std::string>{"DefaultResultLayer"}));
        // The play is ended with the round's candies, hinted ones included.
        const auto plays = GamePlay::fetchWithPredicate(
            std::nullopt, SortDescriptor(key(GamePlay::kEntityIdAttribute), true), context, 0);
        ASSERT_FALSE(plays.empty());
        EXPECT_EQ(plays.back()->status(), RecordStatus::PLAY_ENDED);
        // The candies kept with the player equal those eaten, including the first one, which was
        // eaten through a hint.
        EXPECT_EQ(detail->totalCandiesWithPlayer(), detail->candiesEaten());
        // Three more seconds bring no second result request.
        step(3.0);
        EXPECT_EQ(board->results.size(), 1U);
    }
}

TEST_F(VortleSceneRoundTest, WhileATipBlocksTheClockStopsAndTapsGoToTheTipRunner)
{
    std::vector<std::string> moments;
    RecordingTipRunner* runner = nullptr;
    // Installs a factory so the board gets a RecordingTipRunner that notes the moments it is asked
    // about. The raw pointer does not own the runner; the board it is made for keeps the
    // unique_ptr.
    VortleScene::tipRunnerMaker.install([&](VortleScene& layer) {
        auto made = std::make_unique<RecordingTipRunner>(layer, moments);
        made->endMoments = true;
        runner = made.get();
        return made;
    });
    auto board = practice();
    ASSERT_TRUE(runner);
    // Both start moments have run by the time the board is shown, and the clock is running.
    EXPECT_EQ(moments, (std::vector<std::string>{"BeforeStart", "AfterStart"}));
    EXPECT_TRUE(board->isClockRunning());

    runner->blocked = true;
    // A blocking tip stops the clock and turns off user interaction for half a second. After that,
    // taps are accepted again and go to the tip runner.
    board->onBlockingTipExecuting();
    EXPECT_FALSE(board->isClockRunning());
    EXPECT_FALSE(board->isUserInteractionEnabled());
    step(0.5 + kFrame);
    EXPECT_TRUE(board->isUserInteractionEnabled());
    // The time shown is saved to prove that three seconds pass without a tick.
    const std::string timeShown = board->timerLabel()->getString();
    step(3.0);
    EXPECT_EQ(board->timerLabel()->getString(), timeShown);

    // The tap reaches the tips, not the monster.
    ASSERT_TRUE(TapScriptPlayer::tap(ScriptedTap{0.0, ScriptedTap::Kind::Cell, 5, 5}));
    EXPECT_EQ(runner->touchesBegan, 1);
    EXPECT_EQ(runner->touchesEnded, 1);
    EXPECT_FALSE(board->highlightedCandy());

    // The tips are over: the clock goes on from a full second.
    runner->blocked = false;
    board->onTipForEventExecuted("EatCorrectAnswer");
    EXPECT_TRUE(board->isClockRunning());
    // One second after the tips end, the clock has ticked again.
    step(1.0 + kFrame);
    EXPECT_NE(board->timerLabel()->getString(), timeShown);
}

TEST_F(VortleSceneRoundTest, NineIdleSecondsBringAHintOnlyWithHintsSwitchedOn)
{
    // Counts the board cells that ScriptedRound reports as hinted.
    const auto hintedCount = [](VortleScene& board) {
        return ScriptedRound::cellsWhere(board, &ScriptedRound::isHinted).size();
    };
    struct Case {
        const char* what;
        bool hintsOn;
        bool hinted;
    };
    const std::vector<Case> cases{{"hints on", true, true}, {"hints off", false, false}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        Session::getSharedInstance().setHintsEnabled(entry.hintsOn);
        auto board = practice();
        ASSERT_TRUE(board->isClockRunning());
        // Half a second before the idle limit nothing is hinted. Half a second after it, a hint
        // appears only when hints are switched on.
        step(VortleScene::IdleSecondsForHint - 0.5);
        EXPECT_EQ(hintedCount(*board), 0U);
        step(1.0);
        if (entry.hinted) {
            EXPECT_GT(hintedCount(*board), 0U);
        } else {
            EXPECT_EQ(hintedCount(*board), 0U);
            // With hints off, the scaffold time keeps growing past the limit instead of being
            // reset by a hint.
            EXPECT_GE(board->getScaffoldTime(), VortleScene::IdleSecondsForHint);
        }
    }
}

TEST_F(VortleSceneRoundTest, PracticeGoesOnOnANewBoardWhileSixteenSecondsAreLeft)
{
    // 16 seconds left is enough for a new board, but 15 is not: the round then ends with a result,
    // on the same scene.
    for (const int secondsLeft : {16, 15}) {
        SCOPED_TRACE(secondsLeft);
        auto board = practice();
        Node* engineScene = board->getParent();
        const auto& detail = board->playStrategy()->gameBoardDetail();
        detail->setTotalCandiesToCollect(1000);
        detail->setCountTime(secondsLeft);
        const auto player = board->playStrategy()->getGoodCharacter();
        const auto tiles = correctTiles(*board);
        for (const auto& tile : tiles) {
            board->onEatCorrectAnswer(player, tile, false);
        }
        const int eaten = detail->candiesEaten();
        step(1.1);
        if (secondsLeft == 15) {
            EXPECT_EQ(board->results, (std::vector<std::string>{"DefaultResultLayer"}));
            EXPECT_EQ(director().getRunningScene().get(), engineScene);
            continue;
        }
        EXPECT_TRUE(board->results.empty());
        // Going on to a new board puts a refresh cover over the old scene instead of asking for a
        // result.
        ASSERT_TRUE(engineScene->getChildByTag(GameController::RefreshCoverTag));
        step(1.1);
        // A new board on the same record: the clock and the candies go on.
        const auto next = director().getRunningScene();
        ASSERT_NE(next.get(), engineScene);
        step(kFrame);
        step(BuildSeconds);
        auto fresh = std::dynamic_pointer_cast<VortleScene>(next->getChildByTag(GameController::BoardLayerTag));
        ASSERT_TRUE(fresh);
        // The new board reuses the same detail object, so the candies eaten and the seconds left
        // carry over unchanged.
        EXPECT_EQ(fresh->playStrategy()->gameBoardDetail(), detail);
        EXPECT_EQ(detail->candiesEaten(), eaten);
        EXPECT_EQ(detail->countTime(), secondsLeft);
        EXPECT_FALSE(correctTiles(*fresh).empty());
        // The cover came along and fades away once the new board is up.
        EXPECT_TRUE(next->getChildByTag(GameController::RefreshCoverTag));
        // The cover goes away about a second after the new board is up.
        step(1.1);
        EXPECT_FALSE(next->getChildByTag(GameController::RefreshCoverTag));
    }
}

TEST_F(VortleSceneRoundTest, EachBoardOfAPracticeRoundIsStoredWithItsOwnCandies)
{
    struct Case {
        const char* what;
        std::size_t onSecond;
    };
    for (const Case& c : {Case{"nothing eaten on the second board", 0}, Case{"two eaten, one hinted", 2}}) {
        SCOPED_TRACE(c.what);
        // Earlier cases leave plays in the store, so counts are taken relative to this point.
        const std::size_t before = plays().size();
        const auto [first, second] = playTwoPracticeBoards(c.onSecond);
        EXPECT_EQ(second, static_cast<int>(c.onSecond));
        const auto stored = plays();
        // Each board of the practice round adds its own play, and each play stores only that
        // board's candies.
        ASSERT_EQ(stored.size(), before + 2);
        const std::vector<std::optional<std::int32_t>> collected{stored[before]->totalCandiesCollected(),
                                                                 stored[before + 1]->totalCandiesCollected()};
        EXPECT_EQ(collected, (std::vector<std::optional<std::int32_t>>{first, second}));
        EXPECT_EQ(stored[before]->status(), RecordStatus::PLAY_ENDED);
        EXPECT_EQ(stored[before + 1]->status(), RecordStatus::PLAY_ENDED);
    }
}

TEST_F(VortleSceneRoundTest, OnlyAStoryBoardAddsToTheLearnersCandiesAndOnlyItsOwn)
{
    // Gives -1 when the student record is missing, so a lost record is not mistaken for a total of
    // 0.
    const auto storedCandies = [this] {
        const auto student = Student::findByEntityId(studentId(), context);
        return student ? student->totalCandies().value_or(0) : -1;
    };
    ASSERT_EQ(storedCandies(), 0);
    // A story-mode board, unlike practice, adds its candies to the learner's total.
    auto [engineScene, story] = makeBoard<RecordingBoard>("FirstBoard", GameBoardDetail::ModeStory);
    show(engineScene);
    const auto& detail = story->playStrategy()->gameBoardDetail();
    eat(*story, correctTiles(*story));
    ASSERT_TRUE(story->isGameOver());
    const int onStory = detail->candiesEaten();
    ASSERT_GT(onStory, 1);
    step(1.1);
    ASSERT_EQ(story->results.size(), 1U);
    EXPECT_EQ(storedCandies(), onStory);
    EXPECT_EQ(detail->totalCandiesWithPlayer(), onStory);
    EXPECT_EQ(plays().back()->totalCandiesCollected(), onStory);

    // A whole practice round afterwards leaves the learner's total at the story's count.
    playTwoPracticeBoards(2);
    EXPECT_EQ(storedCandies(), onStory);
}

} // namespace
} // namespace quorvane
