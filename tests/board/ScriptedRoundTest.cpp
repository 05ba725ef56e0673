// Whole rounds played by taps on the manual clock, checked in the store
// afterwards: in this process through the touch dispatcher, and in the game
// itself through `--taps`. Also: entering and leaving the board many times
// gives back every node, character, power and event it made.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GameRun.h"

#include "BoardSceneTest.h"
#include "ScriptedRound.h"
#include "board/PlaceholderResultLayer.h"
#include "board/ResultLayer.h"
#include "characters/BaseCharacter.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/BaseEventHandler.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/RecordStatus.h"
#include "data/names/EventNames.h"
#include "equations/Log.h"
#include "platform/engine/Label.h"
#include "platform/foundation/LiveCounter.h"
#include "platform/foundation/NotificationCenter.h"

namespace quorvane {
namespace {

class ScriptedRoundTest : public BoardSceneTest {
protected:
    void SetUp() override
    {
        BoardSceneTest::SetUp();
        // The real roster, so taps walk the monster and its powers eat.
        CharacterFactory::registry.clear();
        CharactersRegistration::registerClasses();
        ResultLayer::registry.add(PlaceholderResultLayer::ClassName,
                                  [] { return std::make_shared<PlaceholderResultLayer>(); });
        token = NotificationCenter::defaultCenter().addObserver(kRaiseEventNotification, [this](const Notification& n) {
            if (n.object && n.object->count(kEventNameKey) && n.object->at(kEventNameKey) == kLevelPlayedEvent) {
                ++levelsPlayed;
            }
        });
    }
    void TearDown() override
    {
        NotificationCenter::defaultCenter().removeObserver(token);
        ResultLayer::registry.clear();
        BoardSceneTest::TearDown();
    }

    NotificationCenter::ObserverToken token{};
    int levelsPlayed = 0;
};

TEST_F(ScriptedRoundTest, APracticeRoundPlayedByTapsIsStoredExactlyAsPlayed)
{
    Session::getSharedInstance().setHintsEnabled(true);
    auto [engineScene, board] = makeBoard(VortleScene::ScreenName, GameBoardDetail::ModePractice);
    ScriptedRound round;
    show(engineScene);
    ASSERT_EQ(board->timerLabel()->getString(), "1:30");

    // The monster starts on (0, 0): taps go elsewhere.
    const ScriptedRound::Cell start{0, 0};
    std::vector<ScriptedRound::Cell> right;
    for (const auto& cell : ScriptedRound::cellsWhere(*board, &GameController::isCorrectTag)) {
        if (cell != start) {
            right.push_back(cell);
        }
    }
    std::vector<ScriptedRound::Cell> wrong;
    for (const auto& cell : ScriptedRound::cellsWhere(*board, &GameController::isWrongTag)) {
        if (cell != start) {
            wrong.push_back(cell);
        }
    }
    ASSERT_GE(right.size(), 3U);
    ASSERT_FALSE(wrong.empty());
    const auto textAt = [&](const ScriptedRound::Cell& cell) {
        return board->findTileForLocation(cell.first, cell.second)->getString();
    };
    const std::vector<std::string> tapped{textAt(right[0]), textAt(right[1]), textAt(wrong[0])};

    round.play(ScriptedRound::tapOn(1.0, right[0]) + ScriptedRound::tapOn(4.0, right[1])
               + ScriptedRound::tapOn(7.0, wrong[0]));
    round.runUntil(9.0);
    EXPECT_EQ(board->playStrategy()->gameBoardDetail()->candiesEaten(), 2);

    // Idle until the hint marks the next right candies, then eat one of them.
    std::vector<ScriptedRound::Cell> hinted;
    while (hinted.empty() && round.elapsed() < 30.0) {
        round.runUntil(round.elapsed() + 1.0);
        hinted = ScriptedRound::cellsWhere(*board, &ScriptedRound::isHinted);
    }
    ASSERT_FALSE(hinted.empty());
    round.play(ScriptedRound::tapOn(round.elapsed(), hinted.front()));

    round.runUntil(96.0);
    EXPECT_EQ(board->timerLabel()->getString(), "0:00");
    std::shared_ptr<PlaceholderResultLayer> result;
    for (const auto& child : engineScene->getChildren()) {
        if (auto shown = std::dynamic_pointer_cast<PlaceholderResultLayer>(child)) {
            result = shown;
            EXPECT_EQ(child->getZOrder(), VortleScene::ResultLayerZ);
        }
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(levelsPlayed, 1);

    const auto plays =
        GamePlay::fetchWithPredicate(std::nullopt, SortDescriptor(key(GamePlay::kEntityIdAttribute), true), context, 0);
    ASSERT_EQ(plays.size(), 1U);
    EXPECT_EQ(plays[0]->status(), RecordStatus::PLAY_ENDED);
    EXPECT_EQ(plays[0]->totalCandiesCollected(), 3);
    std::vector<std::string> equations;
    std::vector<std::int32_t> results;
    for (const auto& row : GameLog::fetchWithPredicate(
             std::nullopt, SortDescriptor(key(GameLog::kEntityIdAttribute), true), context, 0)) {
        equations.push_back(row->equation().value_or(""));
        results.push_back(row->result().value_or(-1));
    }
    EXPECT_EQ(equations, tapped);
    EXPECT_EQ(results, (std::vector<std::int32_t>{Log::CorrectResult, Log::CorrectResult, Log::WrongResult}));
}

TEST_F(ScriptedRoundTest, EveryCellOfTheBoardIsTappedWhereItLies)
{
    auto board = show(VortleScene::scene(VortleScene::ScreenName, GameBoardDetail::ModePractice));
    ASSERT_TRUE(board);
    for (int row = 0; row < GridCellInfoRows; ++row) {
        for (int column = 0; column < GridCellInfoColumns; ++column) {
            SCOPED_TRACE(testing::Message() << column << "," << row);
            const auto view = TapScriptPlayer::viewPointOfCell(column, row);
            ASSERT_TRUE(view);
            const auto cell = board->cellForPoint(director().convertToGL(*view));
            ASSERT_TRUE(cell);
            EXPECT_EQ(*cell, std::make_pair(column, row));
        }
    }
    // Without a board a cell tap lands nowhere and says so.
    director().replaceScene(SceneNode::create());
    step(kFrame);
    EXPECT_FALSE(TapScriptPlayer::tap(ScriptedTap{0.0, ScriptedTap::Kind::Cell, 1, 1}));
}

TEST_F(ScriptedRoundTest, EnteringAndLeavingTheBoardAHundredTimesGivesEverythingBack)
{
    const auto counts = [] {
        return std::vector<std::int64_t>{LiveCounter<Node>::live(), LiveCounter<Character>::live(),
                                         LiveCounter<EventHandler>::live(), LiveCounter<Event>::live()};
    };
    const auto before = counts();
    for (int cycle = 0; cycle < 100; ++cycle) {
        auto board = show(VortleScene::scene(VortleScene::ScreenName, GameBoardDetail::ModePractice));
        ASSERT_TRUE(board);
        // Leave mid-round, with the monster on its way and the clock running.
        board->tapCell(3, 3);
        step(0.4);
        board.reset();
        director().replaceScene(SceneNode::create());
        step(kFrame);
        // Delayed calls still queued hold nothing of the board.
        step(5.0);
    }
    director().replaceScene(stage);
    step(kFrame);
    EXPECT_EQ(counts(), before);
}

// The game itself, run headless with the tap script of the fixtures folder
// (made for the board of seed 7).
TEST_F(ScriptedRoundTest, TheGameRunFromATapScriptStoresTheTappedAnswers)
{
    const std::filesystem::path folder = documentsDirectory() / "game";
    std::filesystem::create_directories(folder);
    // Its own home for the learner list shared between apps, so a list on
    // this machine is not imported into the round.
    const std::filesystem::path sharedHome = documentsDirectory() / "xdg";
    std::filesystem::create_directories(sharedHome);
    const std::string command = "XDG_DATA_HOME='" + sharedHome.string() + "' " + std::string(QUORVANE_EXECUTABLE)
        + " --headless --seed 7 --screen VortleScene --taps '" + QUORVANE_TEST_FIXTURES
        + "/board/practice.taps' --seconds 106 --data-dir '" + folder.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(flows::queryStore(folder, "SELECT equation, result FROM GameLog ORDER BY entityId"),
              (std::vector<std::vector<std::string>>{{"5-2", "1"}, {"1+2", "1"}, {"8-2", "0"}}));
    EXPECT_EQ(flows::queryStore(folder, "SELECT status, totalCandiesCollected FROM GamePlay"),
              (std::vector<std::vector<std::string>>{{"PLAY_ENDED", "3"}}));
}

} // namespace
} // namespace quorvane
