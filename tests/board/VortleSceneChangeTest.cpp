// A board changes a candy's equation in place (the ruveduz's power asks),
// never loops when no new equation can be made, and restarts under its own
// name.
#include <tuple>

#include "BoardSceneTest.h"
#include "board/SoloPlayerWithoutStoryPlayStrategy.h"
#include "equations/Equation.h"
#include "equations/EquationSummary.h"
#include "equations/generators/EquationGeneratorResponse.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {
namespace {

class VortleSceneChangeTest : public BoardSceneTest {};

TEST_F(VortleSceneChangeTest, AChangedCandyShowsItsNewEquationInItsOwnPlace)
{
    auto board = show(VortleScene::scene(VortleScene::ScreenName, GameBoardDetail::ModePractice));
    ASSERT_TRUE(board && board->response());
    // Tries twenty seeds over the first five tiles; a change may find no new equation, but at
    // least 15 must succeed.
    int changed = 0;
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        SCOPED_TRACE(seed);
        QuorvaneRandom::getSharedInstance().seed(seed);
        const auto tile = std::dynamic_pointer_cast<IconWithText>(board->getFloatingSprites()[seed % 5]);
        ASSERT_TRUE(tile);
        // value() throws if the tile has no equation index, which fails the test.
        const std::size_t index = board->equationIndexOf(*tile).value();
        // An eaten candy becomes a fresh one again.
        tile->update("", static_cast<int>(GameController::TileTagEaten), false);
        const auto before = board->response()->equations()[index];
        board->onChangeAnswer(nullptr, tile);
        const auto after = board->response()->equations()[index];
        // An unchanged pointer in the slot means no new equation was made, and the tile must keep
        // its eaten tag.
        if (after == before) {
            EXPECT_EQ(tile->getTag(), GameController::TileTagEaten);
            continue;
        }
        ++changed;
        EXPECT_EQ(tile->getString(), after->description());
        EXPECT_EQ(tile->getTag(), after->isCorrect() ? GameController::TileTagCorrect : after->intAnswer());
        EXPECT_TRUE(tile->getLabel()->isVisible());
        EXPECT_TRUE(tile->getIconSprite()->isVisible());
    }
    EXPECT_GE(changed, 15);
    // A candy of another board, or none, changes nothing.
    board->onChangeAnswer(nullptr, nullptr);
    board->onChangeAnswer(nullptr, std::make_shared<IconWithText>());
}

TEST_F(VortleSceneChangeTest, WithoutAnyGeneratorNoNewEquationIsMade)
{
    auto board = show(VortleScene::scene(VortleScene::ScreenName, GameBoardDetail::ModePractice));
    ASSERT_TRUE(board && board->response());
    // Summaries rebuilt from a message have no generator.
    for (const auto& summary : board->response()->equationsSummaries()) {
        summary->setEquationGenerator(nullptr);
    }
    for (std::uint32_t seed = 0; seed < 10; ++seed) {
        QuorvaneRandom::getSharedInstance().seed(seed);
        // With no generator on any summary, every seed must give no equation.
        EXPECT_FALSE(board->generateNewEquation());
    }
    const auto tile = std::dynamic_pointer_cast<IconWithText>(board->getFloatingSprites().front());
    const std::string text = tile->getString();
    board->onChangeAnswer(nullptr, tile);
    // The tile keeps its text when no new equation can be made.
    EXPECT_EQ(tile->getString(), text);
    // Nor without summaries at all.
    board->response()->equationsSummaries().clear();
    EXPECT_FALSE(board->generateNewEquation());
}

TEST_F(VortleSceneChangeTest, ARestartedBoardKeepsItsName)
{
    std::vector<std::tuple<std::string, int, bool>> restarts;
    VortleScene::storySceneRestarter.install(
        [&](const std::string& name, int mode, bool instructions) { restarts.emplace_back(name, mode, instructions); });
    auto board = show(VortleScene::scene("MeetTikTok", GameBoardDetail::ModeStory));
    ASSERT_TRUE(board);
    board->restartGameWithInstructions(false);
    // The restarter receives the board's name, the mode value 0 and the instructions flag as
    // passed.
    EXPECT_EQ(restarts, (std::vector<std::tuple<std::string, int, bool>>{{"MeetTikTok", 0, false}}));

    // Without the story controller the board puts up a new board of its name.
    VortleScene::storySceneRestarter.reset();
    auto again = show(VortleScene::scene("MeetTikTok", GameBoardDetail::ModeStory));
    ASSERT_TRUE(again);
    again->restartGame();
    // The new scene is running after one frame, and its board layer is found by its tag.
    step(kFrame);
    const auto running = director().getRunningScene();
    ASSERT_TRUE(running);
    const auto fresh = std::dynamic_pointer_cast<VortleScene>(running->getChildByTag(GameController::BoardLayerTag));
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, again);
    EXPECT_EQ(fresh->getName(), "MeetTikTok");
    // The board put up by restartGame shows instructions.
    EXPECT_TRUE(fresh->getInstructions());
}

} // namespace
} // namespace quorvane
