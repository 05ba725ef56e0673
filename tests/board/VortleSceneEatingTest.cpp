// Eating on the board: the player's correct candies count and score and are
// recorded unless hinted, wrong ones flash and are recorded only when seen,
// the ruveduz's wrong candy is only hidden, three wrong answers among the
// last five bring a hint a little later, and a tap while a wrong answer's
// message shows only takes the message away.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BoardSceneTest.h"
#include "ScriptedRound.h"
#include "board/TapScriptPlayer.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/EventType.h"
#include "data/model/GameLog.h"
#include "equations/Log.h"
#include "equations/generators/EquationGeneratorResponse.h"
#include "platform/engine/Label.h"
#include "platform/foundation/MainQueue.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {
namespace {

class VortleSceneEatingTest : public BoardSceneTest {
protected:
    // Shows a fresh practice-mode board and checks it came up with an equation response, since
    // every eating call below reads tiles and messages from that response.
    std::shared_ptr<VortleScene> practice()
    {
        auto board = show(VortleScene::scene(VortleScene::ScreenName, GameBoardDetail::ModePractice));
        EXPECT_TRUE(board && board->response());
        // A high target keeps the round going while candies are eaten.
        board->playStrategy()->gameBoardDetail()->setTotalCandiesToCollect(1000);
        return board;
    }

    // Keeps the floating sprites that are IconWithText tiles whose tag the controller accepts as
    // correct (or, with false, as wrong), in the order getFloatingSprites returns them. Hinted
    // candies still pass the correct check, as the hint test reads them back through this helper.
    // Nodes of any other type are skipped.
    static std::vector<std::shared_ptr<IconWithText>> tilesWhere(VortleScene& board, bool correct)
    {
        std::vector<std::shared_ptr<IconWithText>> found;
        for (const auto& node : board.getFloatingSprites()) {
            auto tile = std::dynamic_pointer_cast<IconWithText>(node);
            if (tile
                && (correct ? GameController::isCorrectTag(tile->getTag())
                            : GameController::isWrongTag(tile->getTag()))) {
                found.push_back(tile);
            }
        }
        return found;
    }

    // Steps one frame, then fetches every GameLog row ordered by entity id and gives each row's
    // result, or -1 when it has none. Callers compare the whole list, so both the order and the
    // number of rows are checked.
    std::vector<std::int32_t> answerRows()
    {
        step(kFrame);
        std::vector<std::int32_t> rows;
        for (const auto& row : GameLog::fetchWithPredicate(
                 std::nullopt, SortDescriptor(key(GameLog::kEntityIdAttribute), true), context, 0)) {
            rows.push_back(row->result().value_or(-1));
        }
        return rows;
    }

    // An eaten tile keeps its node but loses its text and its correct or wrong tag, and both its
    // label and its icon are hidden.
    static void expectEaten(const IconWithText& tile)
    {
        EXPECT_EQ(tile.getString(), "");
        EXPECT_EQ(tile.getTag(), GameController::TileTagEaten);
        EXPECT_FALSE(tile.getLabel()->isVisible());
        EXPECT_FALSE(tile.getIconSprite()->isVisible());
    }
};

// Each plain eat adds 25 points: 25 after the first, 50 after the second. The third candy is eaten
// through a hint, so it still counts and scores (3 candies, 75 points) but writes no log row,
// which leaves exactly two CorrectResult rows.
TEST_F(VortleSceneEatingTest, ThePlayersCorrectCandiesCountScoreAndAreRecordedUnlessHinted)
{
    auto board = practice();
    const auto player = board->playStrategy()->getGoodCharacter();
    const auto correct = tilesWhere(*board, true);
    ASSERT_GE(correct.size(), 3U);
    const auto& detail = board->playStrategy()->gameBoardDetail();
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        board->onEatCorrectAnswer(player, correct[n - 1], false);
        EXPECT_EQ(detail->candiesEaten(), n);
        EXPECT_EQ(detail->score(), 25 * n);
        expectEaten(*correct[n - 1]);
    }
    board->onEatCorrectAnswer(player, correct[2], true);
    EXPECT_EQ(detail->candiesEaten(), 3);
    EXPECT_EQ(detail->score(), 75);
    EXPECT_EQ(answerRows(), (std::vector<std::int32_t>{Log::CorrectResult, Log::CorrectResult}));
    // Correct answers leave the five-slot record of recent results untouched, so it stays all
    // zero.
    EXPECT_EQ(board->lastResults(), (std::array<int, 5>{0, 0, 0, 0, 0}));

    // The ruveduz's candies count for the opponent only.
    const auto bad = board->getBadCharacter();
    // The ruveduz part runs only when the board has a bad character and at least four correct
    // tiles.
    if (bad && correct.size() > 3) {
        board->onEatCorrectAnswer(bad, correct[3], false);
        EXPECT_EQ(detail->candiesEatenByOpponent(), 1);
        EXPECT_EQ(detail->scoreOfOpponent(), 25);
        // The opponent's candy leaves the player's count at the 3 reached above.
        EXPECT_EQ(detail->candiesEaten(), 3);
        expectEaten(*correct[3]);
    }
}

TEST_F(VortleSceneEatingTest, AWrongCandyFlashesForThePlayerAndIsOnlyHiddenForTheRuveduz)
{
    auto board = practice();
    const auto player = board->playStrategy()->getGoodCharacter();
    const auto wrong = tilesWhere(*board, false);
    ASSERT_GE(wrong.size(), 2U);

    // The expected message is built before eating, because eating empties the tile's text and
    // replaces its tag, and both are inputs to getErrorMessage.
    const std::string message =
        board->response()->getErrorMessage(wrong[0]->getString(), static_cast<int>(wrong[0]->getTag()));
    board->onEatWrongAnswer(player, wrong[0]);
    expectEaten(*wrong[0]);
    ASSERT_TRUE(board->getFlashMessage());
    EXPECT_EQ(board->getFlashMessage()->getTag(), VortleScene::FlashMessageTag);
    EXPECT_EQ(board->getFlashMessage()->getLabel()->getString(), message);
    // The player's wrong answer fills the first slot of the recent-results record.
    EXPECT_EQ(board->lastResults()[0], VortleScene::WrongResult);
    EXPECT_EQ(answerRows(), (std::vector<std::int32_t>{Log::WrongResult}));

    if (const auto bad = board->getBadCharacter()) {
        board->onEatWrongAnswer(bad, wrong[1]);
        expectEaten(*wrong[1]);
        // The ruveduz's wrong candy fills no slot and writes no log row, so the record's second
        // slot stays 0 and the log keeps its single row.
        EXPECT_EQ(board->lastResults()[1], 0);
        EXPECT_EQ(answerRows().size(), 1U);
    }
    // A candy eaten a second time (its label hidden) writes no answer.
    board->onEatWrongAnswer(player, wrong[0]);
    EXPECT_EQ(answerRows().size(), 1U);
    // Wrong answers never raise the player's candy count.
    EXPECT_EQ(board->playStrategy()->gameBoardDetail()->candiesEaten(), 0);
}

TEST_F(VortleSceneEatingTest, ThreeWrongAmongTheLastFiveBringAHintThreeSecondsLater)
{
    auto board = practice();
    const auto player = board->playStrategy()->getGoodCharacter();
    const auto wrong = tilesWhere(*board, false);
    const auto correct = tilesWhere(*board, true);
    ASSERT_GE(wrong.size(), 3U);
    ASSERT_GE(correct.size(), 4U);
    // One correct answer first, then three wrong ones, gives three wrongs among the last five
    // answers.
    board->onEatCorrectAnswer(player, correct.back(), false);
    for (int i = 0; i < 3; ++i) {
        board->onEatWrongAnswer(player, wrong[static_cast<std::size_t>(i)]);
    }
    EXPECT_TRUE(board->hasMoreThanMWrongAnswers());
    // At 2.9 seconds no hint has come yet, so the first correct tile still has its plain tag.
    step(2.9);
    EXPECT_TRUE(tilesWhere(*board, true).front()->getTag() == GameController::TileTagCorrect);
    // At 3.1 seconds in total the delayed hint has fired.
    step(0.2);
    // The first three uneaten correct candies in board order are marked.
    const auto left = tilesWhere(*board, true);
    for (std::size_t i = 0; i < left.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(left[i]->getTag(), i < 3 ? GameController::TileTagHinted : GameController::TileTagCorrect);
    }
    // Once the hint is given, the recent-results record and the scaffold time both start over from
    // zero.
    EXPECT_EQ(board->lastResults(), (std::array<int, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(board->getScaffoldTime(), 0);
}

TEST_F(VortleSceneEatingTest, ATapWhileTheWrongAnswerMessageShowsOnlyTakesItAway)
{
    // Idle hints are switched off so that no candy is hinted while the test waits for the monster.
    Session::getSharedInstance().setHintsEnabled(false);
    // The real roster, so a tap walks the monster and its powers eat.
    CharacterFactory::registry.clear();
    CharactersRegistration::registerClasses();
    auto board = practice();
    // The monster starts on (0, 0): taps go elsewhere.
    const ScriptedRound::Cell start{0, 0};
    // Lists the cells whose tile tag matches, leaving out the monster's starting cell, since a tap
    // there would not walk it anywhere.
    const auto awayFromStart = [&](bool (*matches)(std::int64_t)) {
        auto cells = ScriptedRound::cellsWhere(*board, matches);
        cells.erase(std::remove(cells.begin(), cells.end(), start), cells.end());
        return cells;
    };
    const auto wrong = awayFromStart(&GameController::isWrongTag);
    const auto correct = awayFromStart(&GameController::isCorrectTag);
    ASSERT_FALSE(wrong.empty());
    ASSERT_FALSE(correct.empty());
    // Sends a single cell tap, scheduled at time 0.0, through the scripted tap player. It reports
    // whether the tap was delivered.
    const auto tapOn = [](const ScriptedRound::Cell& cell) {
        return TapScriptPlayer::tap(ScriptedTap{0.0, ScriptedTap::Kind::Cell, static_cast<double>(cell.first),
                                                static_cast<double>(cell.second)});
    };

    ASSERT_TRUE(tapOn(wrong.front()));
    // Frames are stepped until the monster has walked to the wrong candy and its message appears,
    // giving up after 10 simulated seconds.
    for (double waited = 0.0; !board->getFlashMessage() && waited < 10.0; waited += kFrame) {
        step(kFrame);
    }
    ASSERT_TRUE(board->getFlashMessage());
    const auto& detail = board->playStrategy()->gameBoardDetail();
    const auto target = board->findTileForLocation(correct.front().first, correct.front().second);
    // The target's equation is saved so the test can later show the candy was never eaten.
    const std::string equation = target->getString();

    // This tap lands while the wrong answer's message is showing. It must only remove the message:
    // it neither highlights the candy nor sends the monster to it.
    ASSERT_TRUE(tapOn(correct.front()));
    EXPECT_FALSE(board->getFlashMessage());
    EXPECT_TRUE(board->highlightedCandy() != target) << "the tap reached the candy";
    // Five seconds are enough for a walk to finish. The candy keeps its text, nothing is counted
    // and the log still holds only the wrong answer.
    step(5.0);
    EXPECT_EQ(target->getString(), equation);
    EXPECT_EQ(detail->candiesEaten(), 0);
    EXPECT_EQ(answerRows(), (std::vector<std::int32_t>{Log::WrongResult}));

    // With the message gone the same tap goes to the candy.
    ASSERT_TRUE(tapOn(correct.front()));
    step(5.0);
    EXPECT_EQ(detail->candiesEaten(), 1);
    EXPECT_EQ(answerRows(), (std::vector<std::int32_t>{Log::WrongResult, Log::CorrectResult}));
}

TEST_F(VortleSceneEatingTest, NoDelayedHintReachesABoardThatHasLeft)
{
    auto board = practice();
    const auto player = board->playStrategy()->getGoodCharacter();
    const auto wrong = tilesWhere(*board, false);
    ASSERT_GE(wrong.size(), 3U);
    // Three wrong answers in a row schedule the delayed hint.
    for (int i = 0; i < 3; ++i) {
        board->onEatWrongAnswer(player, wrong[static_cast<std::size_t>(i)]);
    }
    // Replacing the running scene takes the board off screen before its hint timer is due.
    director().replaceScene(SceneNode::create());
    step(kFrame);
    // 3.5 seconds is past the 3-second hint delay, yet every correct tile keeps its plain tag.
    step(3.5);
    for (const auto& tile : tilesWhere(*board, true)) {
        EXPECT_EQ(tile->getTag(), GameController::TileTagCorrect);
    }
}

TEST_F(VortleSceneEatingTest, ATappedCandyIsHighlightedOnceUntilAnEmptyCellOrARecovery)
{
    auto board = practice();
    const auto correct = tilesWhere(*board, true);
    ASSERT_GE(correct.size(), 2U);
    const auto first = correct[0];
    // The unscaled icon size, which the highlight multiplies and removing the highlight restores.
    const double plain = first->getIconSprite()->getScaleX();
    // Reads the column and row from the tile's name, written as "<column>x<row>". For example,
    // "3x2" gives column 3 and row 2, and sscanf must fill both values.
    const auto cellOf = [&](const std::shared_ptr<IconWithText>& tile) {
        int column = 0;
        int row = 0;
        EXPECT_EQ(std::sscanf(tile->getName().c_str(), "%dx%d", &column, &row), 2);
        return std::pair<int, int>{column, row};
    };
    const auto [column, row] = cellOf(first);
    board->tapCell(column, row);
    // A second tap on the same candy keeps the highlight. The scale is applied once, giving plain
    // times HighlightFactor rather than that factor squared.
    board->tapCell(column, row);
    EXPECT_EQ(board->highlightedCandy(), first);
    EXPECT_DOUBLE_EQ(first->getIconSprite()->getScaleX(), plain * VortleScene::HighlightFactor);

    // An empty cell only removes the highlight.
    board->tapCell(-5, -5);
    EXPECT_FALSE(board->highlightedCandy());
    EXPECT_DOUBLE_EQ(first->getIconSprite()->getScaleX(), plain);

    board->tapCell(column, row);
    // An after-move event leaves the highlight in place; only a victim-recovered event clears it
    // and restores the plain scale.
    board->onAfterMovePlayer(BaseEvent::eventWithType(EventTypeAfterMove, {}, nullptr, nullptr, {}, 0));
    EXPECT_EQ(board->highlightedCandy(), first);
    board->onAfterMovePlayer(BaseEvent::eventWithType(EventTypeVictimRecovered, {}, nullptr, nullptr, {}, 0));
    EXPECT_FALSE(board->highlightedCandy());
    EXPECT_DOUBLE_EQ(first->getIconSprite()->getScaleX(), plain);
}

} // namespace
} // namespace quorvane
