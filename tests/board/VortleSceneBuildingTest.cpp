// The board scene builds a board: candy pictures never repeat a neighbour's,
// each tile shows its own equation in its own cell (also around a candy with
// no text), tags and cell records follow the equations, the prompt, tip
// parameters, speech bubble and scales are as the game states them, the
// begin message carries the board, and a second player rebuilds the same
// board from it. Failures quit the board; a story level already won goes
// back to the story.
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "BoardSceneTest.h"
#include "board/CandyCounter.h"
#include "board/SoloPlayerWithoutStoryPlayStrategy.h"
#include "characters/land/LandGrid.h"
#include "data/model/TopicResultSubType.h"
#include "data/services/AnalyticsSink.h"
#include "equations/Equation.h"
#include "equations/generators/EquationGeneratorResponse.h"
#include "equations/generators/PatternDetail.h"
#include "platform/engine/Label.h"
#include "platform/skeleton/SkeletonLogCapture.h"
#include "shell/media/FontUtil.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {
namespace {

// A board whose generated response has a candy without text in its third place.
class BoardWithBlankCandy : public VortleScene {
protected:
    // Lets the base class generate as usual, then puts an equation with no numbers, the blank
    // operator and answer "-1" in the third place, so the board has to lay out a candy whose
    // description the test expects to be empty; a null response or one of three or fewer equations
    // is returned unchanged.
    std::shared_ptr<EquationGeneratorResponse> generateEquations(std::int32_t studentId, int count) override
    {
        auto response = VortleScene::generateEquations(studentId, count);
        auto blank = std::make_shared<Equation>();
        blank->setNum1(Equation::NoNumber);
        blank->setNum2(Equation::NoNumber);
        blank->setOp(Equation::BlankOperator);
        blank->setAnswer("-1");
        blank->setCorrectAnswer("-1");
        // The size guard keeps a short or null response from being indexed past its end; the test
        // then fails at its own size check instead.
        if (response && response->equations().size() > 2) {
            response->equations()[2] = blank;
        }
        return response;
    }
};

// Throws from generation so the board's load path must handle the failure; the exception text is
// expected again, word for word, in the logged error line and as the analytics label.
class BoardThatCannotGenerate : public VortleScene {
protected:
    std::shared_ptr<EquationGeneratorResponse> generateEquations(std::int32_t, int) override
    {
        throw std::runtime_error("no skill types for this learner");
    }
};

// Notes the analytics events of a test.
class RecordingAnalytics : public AnalyticsSink {
public:
    // Joins category, action and label with slashes and writes an absent part as empty, so a test
    // can match a whole event as one string such as "RefreshDB/GameLoadNoRefresh/no skill types
    // for this learner".
    void logAnalyticsEventWithCategory(const std::string& category, const std::optional<std::string>& action,
                                       const std::optional<std::string>& label) override
    {
        events.push_back(category + "/" + action.value_or("") + "/" + label.value_or(""));
    }
    bool isReachable() const override { return false; }
    // Every logged event in call order, one string per event.
    std::vector<std::string> events;
};

class VortleSceneBuildingTest : public BoardSceneTest {
protected:
    // Checks every cell of a built board against its records and response.
    void expectTilesFollowTheirEquations(VortleScene& board)
    {
        // Walks the land row by row, left to right, and pairs each candy cell with the next
        // equation, so k counts the candies seen so far; the response's equation order must match
        // the reading order of candy cells.
        const auto& equations = board.response()->equations();
        const auto land = board.getLand();
        std::size_t k = 0;
        std::size_t tiles = 0;
        for (int y = 0; y < land->rows(); ++y) {
            for (int x = 0; x < land->cols(); ++x) {
                SCOPED_TRACE(fmt::format("cell {}x{}", x, y));
                // The grid is indexed [column][row], so x comes first, and each cell must record
                // its own coordinates.
                const GridCellInfo& cell = board.grid()[x][y];
                const auto tile = board.findTileForLocation(x, y);
                EXPECT_EQ(cell.i, x);
                EXPECT_EQ(cell.j, y);
                // A cell without a candy carries the empty tag, has no tile and uses up no
                // equation.
                if (cell.candyIndex == GridCellInfo::NoCandy) {
                    EXPECT_EQ(cell.tag, GameController::TileTagEmpty);
                    EXPECT_FALSE(tile);
                    continue;
                }
                ASSERT_LT(k, equations.size());
                const auto& equation = equations[k];
                // A correct equation tags its cell with the shared correct tag, any other with its
                // integer answer, so the tag alone separates correct cells from wrong ones.
                const std::int64_t tag = equation->isCorrect() ? GameController::TileTagCorrect : equation->intAnswer();
                EXPECT_EQ(cell.tag, tag);
                // A candy with empty text gets no tile, yet still uses up its equation and its
                // tag, so the cells after it stay paired with their own equations.
                if (equation->description().empty()) {
                    EXPECT_FALSE(tile);
                } else {
                    ASSERT_TRUE(tile);
                    ++tiles;
                    EXPECT_EQ(tile->getString(), equation->description());
                    EXPECT_EQ(tile->getTag(), tag);
                    EXPECT_EQ(tile->getName(), GameController::tileName(x, y));
                    // Maps the tile back to k, the position of its equation in the response; the
                    // picture must be the one chosen for this cell.
                    EXPECT_EQ(board.equationIndexOf(*tile), k);
                    EXPECT_EQ(tile->getIcon(), VortleScene::CandyPictures[static_cast<std::size_t>(cell.candyIndex)]);
                }
                ++k;
            }
        }
        // Every equation must have been matched to a candy cell, and the floating sprites must
        // number exactly the tiles that have text.
        EXPECT_EQ(k, equations.size());
        EXPECT_EQ(board.getFloatingSprites().size(), tiles);
    }
};

TEST_F(VortleSceneBuildingTest, NoCandyRepeatsThePictureOfItsEarlierNeighboursOver500Seeds)
{
    // Seeding the shared random source makes each of the 500 layouts reproducible from the seed
    // shown in a failure trace.
    for (std::uint32_t seed = 0; seed < 500; ++seed) {
        SCOPED_TRACE(seed);
        QuorvaneRandom::getSharedInstance().seed(seed);
        VortleScene::Grid cells{};
        for (int y = 0; y < GridCellInfoRows; ++y) {
            for (int x = 0; x < GridCellInfoColumns; ++x) {
                // About a quarter of the cells stay empty.
                const bool empty = QuorvaneRandom::getSharedInstance().randomBetween(0, 3) == 0;
                // Cells are filled in the same row-major order the check below uses, so when
                // getCandyIndexFor picks a picture the left neighbour and the three cells above
                // are already set.
                cells[x][y].candyIndex = empty ? GridCellInfo::NoCandy : VortleScene::getCandyIndexFor(cells, x, y);
            }
        }
        for (int y = 0; y < GridCellInfoRows; ++y) {
            for (int x = 0; x < GridCellInfoColumns; ++x) {
                const int picture = cells[x][y].candyIndex;
                if (picture == GridCellInfo::NoCandy) {
                    continue;
                }
                // Every chosen picture must be a valid index into the candy pictures, from 0 to
                // LastCandyPicture.
                ASSERT_GE(picture, 0);
                ASSERT_LE(picture, VortleScene::LastCandyPicture);
                // Only earlier neighbours are checked: left, upper-left, above and upper-right,
                // the cells already filled when this one was chosen; for cell 0x0 none of them is
                // on the grid.
                const std::vector<std::pair<int, int>> neighbours{
                    {x - 1, y}, {x - 1, y - 1}, {x, y - 1}, {x + 1, y - 1}};
                for (const auto& [nx, ny] : neighbours) {
                    // No upper bound on ny is tested because an earlier neighbour's row is never
                    // greater than y.
                    if (nx >= 0 && nx < GridCellInfoColumns && ny >= 0) {
                        ASSERT_NE(cells[nx][ny].candyIndex, picture) << x << "x" << y << " next to " << nx << "x" << ny;
                    }
                }
            }
        }
    }
}

TEST_F(VortleSceneBuildingTest, EachTileCarriesItsOwnEquationInItsCellAlsoAroundACandyWithoutText)
{
    // The subclass puts an empty-text equation in the third place, so the alignment check must
    // hold for cells after a candy without a tile.
    auto [engineScene, layer] = makeBoard<BoardWithBlankCandy>(VortleScene::ScreenName, GameBoardDetail::ModePractice);
    auto board = show(engineScene);
    ASSERT_TRUE(board);
    ASSERT_TRUE(board->response());
    // More than three equations make sure at least one candy follows the blank one.
    ASSERT_GT(board->response()->equations().size(), 3u);
    ASSERT_TRUE(board->response()->equations()[2]->description().empty());
    expectTilesFollowTheirEquations(*board);
    // Correct and wrong cells come from the tiles' own cells.
    for (const auto& cell : board->getAnswersPositions()) {
        EXPECT_EQ(board->findTileForLocation(int(cell.x), int(cell.y))->getTag(), GameController::TileTagCorrect);
    }
    for (const auto& cell : board->getInCorrectAnswersPositions()) {
        EXPECT_TRUE(GameController::isWrongTag(board->findTileForLocation(int(cell.x), int(cell.y))->getTag()));
    }
    // The total of correct answers equals the number of correct positions.
    EXPECT_EQ(board->getTotalCorrectAnswers(), int(board->getAnswersPositions().size()));
}

TEST_F(VortleSceneBuildingTest, PromptParametersBubbleAndBeginMessageDescribeTheBoard)
{
    auto board = show(VortleScene::scene(VortleScene::ScreenName, GameBoardDetail::ModePractice));
    ASSERT_TRUE(board && board->response());
    // The prompt is the topic's prefix, one space, then all the combined answers, and the label is
    // reachable through the prompt tag.
    const std::string answers = board->response()->getAllCombinedAnswers();
    const std::string prefix = board->response()->topicResultSubType()->promptPrefix().value_or("");
    ASSERT_FALSE(prefix.empty());
    EXPECT_EQ(board->promptLabel()->getString(), prefix + " " + answers);
    EXPECT_EQ(board->getChildByTag(GameController::PromptLabelTag), board->promptLabel());
    // The game parameters map the #answer# placeholder to the answers and #resultType# to the
    // prefix.
    EXPECT_EQ(board->gameParameters(), (VortleScene::GameParameters{{"#answer#", answers}, {"#resultType#", prefix}}));

    const auto bubble = board->speechBubble();
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->getTag(), GameController::SpeechBubbleTag);
    EXPECT_EQ(bubble->getZOrder(), GameController::SpeechBubbleZ);
    // The bubble starts hidden: both its icon and its label have opacity zero.
    EXPECT_EQ(bubble->getIconSprite()->getOpacity(), 0.0);
    EXPECT_EQ(bubble->getLabel()->getOpacity(), 0.0);

    const auto& detail = board->playStrategy()->gameBoardDetail();
    const GameBeginMessage message = board->buildBeginMessage(answers);
    EXPECT_EQ(message.countTime, detail->countTime());
    // The begin message carries one number, the text up to the first space converted to an
    // integer, so "3 OR 5" gives 3; with no space find returns npos and substr takes the whole
    // string, and "" gives 0.
    EXPECT_EQ(message.answer, Equation::integerValue(answers.substr(0, answers.find(' '))));
    // The grid is compared byte for byte, so the message must hold an exact copy of the board's
    // grid.
    EXPECT_EQ(std::memcmp(&message.grid, &board->grid(), sizeof(message.grid)), 0);
    EXPECT_FALSE(message.topicCodeText().empty());
    EXPECT_EQ(board->buildBeginMessage("3 OR 5").answer, 3);
    EXPECT_EQ(board->buildBeginMessage("").answer, 0);
    EXPECT_EQ(board->timerLabel()->getString(), "1:30");
}

// A sum's candy grows with its one-line text or fills its cell, whichever is
// larger, and the sum is drawn no wider than its share of the candy, on the
// tablet and on the phone (whose labels are drawn larger: "10+10" reached
// past its candy there).
void expectSumsFitTheirCandies(VortleScene& board)
{
    // Each sum builds a standalone tile with the first candy picture, so the scales can be checked
    // against values worked out here from the raw icon and text widths.
    for (const char* text : {"1+1", "10+10", "1000+1000"}) {
        SCOPED_TRACE(text);
        auto tile = IconWithText::create(text, FontUtil::numberFont(), FontUtil::candyFontSize(), Point{}, 0,
                                         Color::black(), VortleScene::CandyPictures[0], VortleScene::CandyPathFormat);
        const double iconWidth = tile->getIconSprite()->getContentSize().width;
        ASSERT_GT(iconWidth, 0.0);
        const double textWidth = Label::measure(text, FontUtil::numberFont(), FontUtil::candyFontSize()).width;
        // byText makes the icon CandyTextScale times as wide as the text; byCell makes it as wide
        // as the cell times the device scale, e.g. an icon 100 wide, a cell 120 wide and device
        // scale 0.65 give byCell 0.78.
        const double byText = VortleScene::CandyTextScale * textWidth / iconWidth;
        const double byCell = board.getDeviceScale() * board.getLand()->cellWidth() / iconWidth;
        const double iconScale = board.computeCandyScale(*tile);
        // computeCandyScale must return the larger of the two, so a candy never ends up narrower
        // than its cell share or its text needs.
        EXPECT_DOUBLE_EQ(iconScale, std::max(byText, byCell));
        // The label scale never exceeds computeLabelScale and must keep the scaled label within
        // CandyTextShare of the scaled icon width; 1e-9 absorbs rounding.
        const double labelScale = board.candyLabelScale(*tile, iconScale);
        EXPECT_LE(labelScale, board.computeLabelScale());
        EXPECT_LE(tile->getLabel()->getContentSize().width * labelScale,
                  VortleScene::CandyTextShare * iconWidth * iconScale + 1e-9);
    }
    // Also checks the tiles actually placed on the board by their bounding boxes; tiles without an
    // icon or a label are skipped.
    for (const auto& sprite : board.getFloatingSprites()) {
        const auto tile = std::dynamic_pointer_cast<IconWithText>(sprite);
        if (!tile || !tile->getIconSprite() || !tile->getLabel()) {
            continue;
        }
        SCOPED_TRACE(tile->getString());
        EXPECT_LE(tile->getLabel()->getBoundingBox().size.width,
                  VortleScene::CandyTextShare * tile->getIconSprite()->getBoundingBox().size.width + 1e-6);
    }
}

TEST_F(VortleSceneBuildingTest, CandyAndLabelScalesFollowTheTextAndTheCell)
{
    auto board = show(VortleScene::scene(VortleScene::ScreenName, GameBoardDetail::ModePractice));
    ASSERT_TRUE(board && board->getLand());
    expectSumsFitTheirCandies(*board);
    // The tablet label scale is 1.2, where the phone test expects 2.0.
    EXPECT_EQ(board->computeLabelScale(), 1.2);
    const auto tile = std::dynamic_pointer_cast<IconWithText>(board->getFloatingSprites().front());
    ASSERT_TRUE(tile);
    // A placed tile keeps as its original icon scale the value computeCandyScale gives for it.
    EXPECT_DOUBLE_EQ(tile->getOriginalIconScale(), board->computeCandyScale(*tile));
    EXPECT_EQ(tile->getLabel()->getOpacity(), 0.75);
    EXPECT_EQ(tile->getZOrder(), GameController::CandyTileZ);
}

TEST_F(VortleSceneBuildingTest, ASecondPlayerRebuildsTheSameBoardFromTheBeginMessage)
{
    auto first = show(VortleScene::scene(VortleScene::ScreenName, GameBoardDetail::ModePractice));
    ASSERT_TRUE(first && first->response());
    // Builds the message the first player would send from the #answer# parameter, then overrides
    // countTime so the second board's timer must read 0:47.
    GameBeginMessage message = first->buildBeginMessage(first->gameParameters().at("#answer#"));
    message.countTime = 47;
    // Records each first-board tile's text by cell, so the second board can be compared tile for
    // tile.
    std::map<std::pair<int, int>, std::string> texts;
    for (int y = 0; y < GridCellInfoRows; ++y) {
        for (int x = 0; x < GridCellInfoColumns; ++x) {
            if (const auto tile = first->findTileForLocation(x, y)) {
                texts[{x, y}] = tile->getString();
            }
        }
    }
    ASSERT_FALSE(texts.empty());

    // The second player's board waits for the message instead of building.
    auto engineScene = SceneNode::create();
    auto second = std::make_shared<VortleScene>();
    second->setName("Rematch");
    auto detail = GameBoardDetail::create();
    detail->setMode(GameBoardDetail::ModePractice);
    // Entering the scene runs this empty onEnter, so the board is built only by
    // initializeGameWithData below.
    class WaitingStrategy : public SoloPlayerWithoutStoryPlayStrategy {
    public:
        using SoloPlayerWithoutStoryPlayStrategy::SoloPlayerWithoutStoryPlayStrategy;
        void onEnter() override {}
    };
    second->setPlayStrategy(std::make_shared<WaitingStrategy>(detail));
    engineScene->addChild(second, GameController::BoardLayerZ, GameController::BoardLayerTag);
    director().replaceScene(engineScene);
    // One frame lets the replaced scene start before the message arrives.
    step(kFrame);
    second->initializeGameWithData(message);

    ASSERT_TRUE(second->response());
    EXPECT_EQ(second->timerLabel()->getString(), "0:47");
    // The message's countTime is written into the second board's detail.
    EXPECT_EQ(detail->countTime(), 47);
    EXPECT_EQ(std::memcmp(&second->grid(), &message.grid, sizeof(message.grid)), 0);
    const std::string prefix = second->response()->topicResultSubType()->promptPrefix().value_or("");
    // The prompt is rebuilt from the single answer in the message; an answer below 1 leaves the
    // prefix followed by one space.
    EXPECT_EQ(second->promptLabel()->getString(),
              prefix + " " + (message.answer >= 1 ? std::to_string(message.answer) : ""));
    int correct = 0;
    for (int y = 0; y < GridCellInfoRows; ++y) {
        for (int x = 0; x < GridCellInfoColumns; ++x) {
            SCOPED_TRACE(fmt::format("cell {}x{}", x, y));
            // Text is compared with the first player's tiles, while tag and picture are compared
            // with the message grid.
            const GridCellInfo& cell = message.grid[x][y];
            const auto theirs = second->findTileForLocation(x, y);
            const std::int64_t tagOfCell = cell.tag;
            if (cell.candyIndex == GridCellInfo::NoCandy) {
                EXPECT_FALSE(theirs);
                EXPECT_FALSE(texts.contains(std::make_pair(x, y)));
                continue;
            }
            ASSERT_TRUE(theirs);
            EXPECT_EQ(theirs->getString(), texts[std::make_pair(x, y)]);
            EXPECT_EQ(theirs->getTag(), tagOfCell);
            EXPECT_EQ(theirs->getIcon(), VortleScene::CandyPictures[static_cast<std::size_t>(cell.candyIndex)]);
            // Counts the correct tags in the message, which must equal the second board's initial
            // total of correct answers.
            correct += GameController::isCorrectTag(tagOfCell) ? 1 : 0;
        }
    }
    EXPECT_EQ(second->getInitialTotalCorrectAnswers(), std::size_t(correct));
}

TEST_F(VortleSceneBuildingTest, AStoryLevelAlreadyWonGoesBackToTheStoryWithoutTips)
{
    std::vector<std::string> ended;
    std::vector<std::string> tips;
    // Both hooks are replaced so the test can record which story is ended and which tips are run.
    VortleScene::storySceneEnder.install([&](const std::string& name) { ended.push_back(name); });
    VortleScene::tipRunnerMaker.install(
        [&](VortleScene& board) { return std::make_unique<RecordingTipRunner>(board, tips); });

    auto practice = show(VortleScene::scene(VortleScene::ScreenName, GameBoardDetail::ModePractice));
    EXPECT_TRUE(ended.empty());
    // A practice board ends no story and runs only the BeforeStart tip.
    EXPECT_EQ(tips, std::vector<std::string>{"BeforeStart"});

    tips.clear();
    // The learner is saved with 1000 candies; the GoingToSchool board must then end its story
    // under its own name and run no tip.
    learner->setTotalCandies(1000);
    ASSERT_TRUE(context->save());
    auto story = show(VortleScene::scene("GoingToSchool", GameBoardDetail::ModeStory));
    ASSERT_TRUE(story);
    EXPECT_EQ(ended, std::vector<std::string>{"GoingToSchool"});
    EXPECT_TRUE(tips.empty());
}

TEST_F(VortleSceneBuildingTest, AGenerationFailureIsLoggedReportedAndQuitsTheBoard)
{
    auto analytics = std::make_shared<RecordingAnalytics>();
    // The recording sink is installed before the board is made and removed at the end, so later
    // tests do not log into it.
    AnalyticsSink::slot.install(analytics);
    auto [engineScene, layer] = makeBoard<BoardThatCannotGenerate>("Level", GameBoardDetail::ModePractice);
    // pushScene leaves stage beneath the board, so quitting the board must make stage the running
    // scene again.
    director().pushScene(engineScene);
    step(kFrame);
    std::optional<GameBeginMessage> built;
    {
        // The capture collects log lines only while this block runs.
        SkeletonLogCapture capture;
        built = layer->initializeGame();
        const auto lines = capture.lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "error Ok, looks like we messed up and cannot move ahead.  Call the cops now! Exception: "
                            "no skill types for this learner"),
                  lines.end())
            << testing::PrintToString(lines);
    }
    // A failed build yields no begin message.
    EXPECT_FALSE(built);
    EXPECT_NE(std::find(analytics->events.begin(), analytics->events.end(),
                        "RefreshDB/GameLoadNoRefresh/no skill types for this learner"),
              analytics->events.end());
    // Quitting takes effect on the next frame, after which stage runs and the board holds no
    // tiles.
    step(kFrame);
    EXPECT_EQ(director().getRunningScene(), stage);
    EXPECT_TRUE(layer->getFloatingSprites().empty());
    AnalyticsSink::slot.install(nullptr);
}

// A board whose generators answer nothing, without throwing.
class BoardWithoutEquations : public VortleScene {
protected:
    std::shared_ptr<EquationGeneratorResponse> generateEquations(std::int32_t, int) override { return nullptr; }
};

// A practice strategy that finds no pattern for the learner.
class PatternlessStrategy : public SoloPlayerWithoutStoryPlayStrategy {
public:
    using SoloPlayerWithoutStoryPlayStrategy::SoloPlayerWithoutStoryPlayStrategy;
    std::shared_ptr<PatternDetail> generateBoardPatternFor(int) override { return nullptr; }
};

TEST_F(VortleSceneBuildingTest, EachStepThatCannotBuildTheBoardIsLoggedReportedAndQuitsIt)
{
    // Each case holds the exception text expected in the log line and the analytics label, and a
    // builder for a board that fails at one step.
    struct Case {
        const char* failure;
        std::function<std::shared_ptr<VortleScene>(SceneNode& engineScene)> makeLayer;
    };
    const auto addBoard = [](SceneNode& engineScene, std::shared_ptr<VortleScene> layer) {
        layer->setName("Level");
        engineScene.addChild(layer, GameController::BoardLayerZ, GameController::BoardLayerTag);
        return layer;
    };
    const auto practiceDetail = [] { return newRound(GameBoardDetail::ModePractice); };
    const std::vector<Case> cases{
        {"no equations",
         [&](SceneNode& engineScene) {
             auto layer = std::make_shared<BoardWithoutEquations>();
             layer->setPlayStrategy(std::make_shared<SoloPlayerWithoutStoryPlayStrategy>(practiceDetail()));
             return addBoard(engineScene, layer);
         }},
        {"no learner for the board",
         [&](SceneNode& engineScene) {
             auto layer = std::make_shared<VortleScene>();
             layer->setPlayStrategy(std::make_shared<SoloPlayerWithoutStoryPlayStrategy>(practiceDetail()));
             // Clearing the student id leaves the board with no learner to build for.
             layer->playStrategy()->gameBoardDetail()->setStudentId(std::nullopt);
             return addBoard(engineScene, layer);
         }},
        {"no board pattern",
         [&](SceneNode& engineScene) {
             auto layer = std::make_shared<VortleScene>();
             layer->setPlayStrategy(std::make_shared<PatternlessStrategy>(practiceDetail()));
             return addBoard(engineScene, layer);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        auto analytics = std::make_shared<RecordingAnalytics>();
        AnalyticsSink::slot.install(analytics);
        auto engineScene = SceneNode::create();
        const auto layer = c.makeLayer(*engineScene);
        director().pushScene(engineScene);
        step(kFrame);
        std::optional<GameBeginMessage> built;
        {
            SkeletonLogCapture capture;
            built = layer->initializeGame();
            const auto lines = capture.lines();
            // Each failure must be logged exactly once and reported exactly once.
            EXPECT_EQ(std::count(lines.begin(), lines.end(),
                                 std::string("error Ok, looks like we messed up and cannot move ahead.  Call the cops "
                                             "now! Exception: ")
                                     + c.failure),
                      1)
                << testing::PrintToString(lines);
        }
        EXPECT_FALSE(built);
        EXPECT_EQ(std::count(analytics->events.begin(), analytics->events.end(),
                             std::string("RefreshDB/GameLoadNoRefresh/") + c.failure),
                  1);
        step(kFrame);
        EXPECT_EQ(director().getRunningScene(), stage);
        EXPECT_TRUE(layer->getFloatingSprites().empty());
        // Removed each round so the next case starts with a fresh sink.
        AnalyticsSink::slot.install(nullptr);
    }
}

class PhoneBoardTest : public VortleSceneBuildingTest {
protected:
    // Sets the fixture up with the phone profile.
    void SetUp() override { setUpFor(DeviceProfile::phone()); }
};

TEST_F(PhoneBoardTest, APhoneBoardUsesFourRowsAndLeavesTheOthersAtTheirDefaults)
{
    auto board = show(VortleScene::scene(VortleScene::ScreenName, GameBoardDetail::ModePractice));
    ASSERT_TRUE(board && board->response());
    // The phone land has four rows, and the tile check walks only those.
    EXPECT_EQ(board->getLand()->rows(), 4);
    expectTilesFollowTheirEquations(*board);
    GridCellInfo defaults;
    // Rows from 4 on lie outside the phone land, so their cells keep the defaults: no candy, the
    // empty operator and the default first number.
    for (int y = 4; y < GridCellInfoRows; ++y) {
        for (int x = 0; x < GridCellInfoColumns; ++x) {
            SCOPED_TRACE(fmt::format("cell {}x{}", x, y));
            EXPECT_EQ(board->grid()[x][y].candyIndex, GridCellInfo::NoCandy);
            EXPECT_EQ(board->grid()[x][y].op, GridCellInfo::EmptyOp);
            EXPECT_EQ(board->grid()[x][y].num1, defaults.num1);
        }
    }
    // Phone labels scale by 2.0 and the device scale is 0.65; the fit check below uses both.
    EXPECT_EQ(board->computeLabelScale(), 2.0);
    EXPECT_EQ(board->getDeviceScale(), 0.65);
    expectSumsFitTheirCandies(*board);
}

} // namespace
} // namespace quorvane
