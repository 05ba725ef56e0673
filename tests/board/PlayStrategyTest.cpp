// Play strategies on a real board: the factory picks the strategy of the
// mode, Dovu and the ruveduz are placed, sized and faded in, taps and the
// ruveduz swap behave, the practice ruveduz comes from the learner's earlier
// boards, the settings button follows the story's attempts, and the board
// enters and leaves the stage in its fixed order.
#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "BoardSceneTest.h"
#include "board/BasePlayStrategy.h"
#include "board/SceneStrategyResolver.h"
#include "board/SoloPlayerWithStoryPlayStrategy.h"
#include "board/SoloPlayerWithoutStoryPlayStrategy.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/BaseEventContext.h"
#include "characters/events/BaseEventHandler.h"
#include "characters/events/EventCallbackArguments.h"
#include "characters/events/EventType.h"
#include "characters/land/LandGrid.h"
#include "characters/powers/ChangeBadCharacterEventHandler.h"
#include "characters/powers/NotifySceneOnMoveEventHandler.h"
#include "data/model/RecordStatus.h"
#include "data/model/Scene.h"
#include "data/model/Student.h"
#include "data/model/StudentScene.h"
#include "platform/app/ProgressHUD.h"
#include "platform/skeleton/SkeletonNode.h"
#include "platform/store/KeyPath.h"
#include "shell/widgets/IconWithText.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

// Notes every move event Dovu gets.
class MoveRecorder : public BaseEventHandler {
public:
    // Key under which the tap test registers this handler with PowerFactory and then adds it to
    // Dovu by name.
    static constexpr const char* ClassName = "MoveRecorder";
    // Shared by every instance and kept between tests, so each test that reads it clears it first.
    static inline std::vector<Point> moves;
    // Subscribing to EventTypeMoveTo alone keeps other events out of the recorded list.
    MoveRecorder() { setApplicableEvents({EventTypeMoveTo}); }
    void applyOnEvent(const std::shared_ptr<Event>& event, const std::shared_ptr<EventContext>&) override
    {
        // A move event with no point is still recorded, as {-1, -1}, so it shows up and never
        // equals a real cell.
        moves.push_back(event->data().getPoint().value_or(Point{-1, -1}));
    }
};

// A practice strategy that notes what the board asks of it, and may play a
// level the test chooses.
class RecordingStrategy : public SoloPlayerWithoutStoryPlayStrategy {
public:
    using SoloPlayerWithoutStoryPlayStrategy::SoloPlayerWithoutStoryPlayStrategy;
    // Each call is logged before answering, so the enter-order test can count how often the board
    // asks for the level; a level set by the test replaces the base's choice.
    std::shared_ptr<const SceneStrategy> getCurrentSceneStrategy() override
    {
        calls.push_back("getCurrentSceneStrategy");
        return level ? level : SoloPlayerWithoutStoryPlayStrategy::getCurrentSceneStrategy();
    }
    void setController(const std::shared_ptr<GameController>& scene) override
    {
        calls.push_back("setController");
        SoloPlayerWithoutStoryPlayStrategy::setController(scene);
    }
    // Always answers true, whatever the base would say, so every board built with this strategy
    // gets a settings button.
    bool isSettingsButtonToBeAdded() const override
    {
        calls.push_back("isSettingsButtonToBeAdded");
        return true;
    }
    // Logs the attempt it was asked about and then returns the base's opacity unchanged.
    int getSettingsButtonOpacityFor(int attempt) const override
    {
        calls.push_back(fmt::format("getSettingsButtonOpacityFor {}", attempt));
        return SoloPlayerWithoutStoryPlayStrategy::getSettingsButtonOpacityFor(attempt);
    }
    void onEnter() override
    {
        calls.push_back("onEnter");
        SoloPlayerWithoutStoryPlayStrategy::onEnter();
    }
    // Records whether the scene still has children when this hook runs, before the base runs; the
    // exit test expects "true", so the strategy is told before the board is emptied.
    void onBeforeExit() override
    {
        const auto node = std::dynamic_pointer_cast<Node>(getScene());
        calls.push_back(fmt::format("onBeforeExit children {}", node && !node->getChildren().empty()));
        SoloPlayerWithoutStoryPlayStrategy::onBeforeExit();
    }
    // When null, getCurrentSceneStrategy falls through to the practice strategy's own level.
    std::shared_ptr<const SceneStrategy> level;
    // Mutable because the const overrides also append to it.
    mutable std::vector<std::string> calls;
};

// Exposes the protected setGameOver so a test can end or resume the round directly.
class Board : public VortleScene {
public:
    using VortleScene::setGameOver;
};

class PlayStrategyTest : public BoardSceneTest {
protected:
    // Builds an engine scene holding one Board layer named "Practice", driven by the given
    // strategy and placed at the board layer's z-order and tag. Nothing is shown yet; the caller
    // passes the scene to show() or to the director. Both are returned so a test can drive the
    // stage and inspect the layer.
    std::pair<std::shared_ptr<SceneNode>, std::shared_ptr<VortleScene>>
    boardWith(const std::shared_ptr<RecordingStrategy>& strategy)
    {
        auto engineScene = SceneNode::create();
        auto layer = std::make_shared<Board>();
        layer->setName("Practice");
        layer->setPlayStrategy(strategy);
        engineScene->addChild(layer, GameController::BoardLayerZ, GameController::BoardLayerTag);
        return {engineScene, layer};
    }
    static std::shared_ptr<RecordingStrategy> recordingStrategy()
    {
        return std::make_shared<RecordingStrategy>(newRound(GameBoardDetail::ModePractice));
    }
    // Maps a character's content position back to its grid cell through the board's land.
    static Point gridOf(VortleScene& board, const Character& character)
    {
        const Point at = character.getPosition();
        return board.getLand()->content2GridCoord(float(at.x), float(at.y));
    }
    // Completes the learner's story rows up to and including the n-th board scene.
    void completeBoardScenes(int count)
    {
        // Rows are fetched for the fixture's learner only, then sorted by their scene's sequence,
        // with a missing sequence sorting as 0.
        auto rows = StudentScene::fetchWithPredicate(
            key(StudentScene::Relationships::student, Student::kEntityIdAttribute) == studentId(), std::nullopt,
            context, 0);
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return a->scene()->sequence().value_or(0) < b->scene()->sequence().value_or(0);
        });
        // Rows are marked completed in sequence order until count board scenes have been marked.
        // Non-board rows before the last one are marked too but do not count: with rows [board,
        // quiz, board] and count 2, all three are completed. With count 0, nothing is marked.
        for (const auto& row : rows) {
            // The check runs before marking, so once the n-th board scene is done, later rows,
            // board or not, stay as they were.
            if (count == 0) {
                break;
            }
            row->setStatus(std::string(RecordStatus::COMPLETED));
            if (row->scene()->type() == StudentScene::kBoardSceneType) {
                --count;
            }
        }
        // Being an ASSERT inside a void helper, a failed save returns from this helper only; the
        // calling test carries on.
        ASSERT_TRUE(context->save());
    }
};

TEST_F(PlayStrategyTest, TheFactoryPicksTheStrategyOfTheMode)
{
    std::vector<int> twoPlayerModes;
    // The factories registered for modes 2 and 3 build story strategies as well, so the test notes
    // which mode's factory ran in order to tell them apart from a plain story strategy.
    for (int mode : {2, 3}) {
        PlayStrategyFactory::twoPlayerStrategies.add(
            PlayStrategyFactory::modeKey(mode), [&twoPlayerModes, mode](std::shared_ptr<GameBoardDetail> detail) {
                twoPlayerModes.push_back(mode);
                return std::make_shared<SoloPlayerWithStoryPlayStrategy>(std::move(detail));
            });
    }
    struct Case {
        int mode;
        const char* expected;
    };
    // Modes 0, 4 and -1 all come out as the story strategy and mode 1 as practice; only 2 and 3
    // reach the registered two-player factories.
    for (const Case& c : {Case{0, "story"}, Case{4, "story"}, Case{-1, "story"}, Case{1, "practice"},
                          Case{2, "two devices"}, Case{3, "split"}}) {
        SCOPED_TRACE(c.mode);
        twoPlayerModes.clear();
        auto detail = GameBoardDetail::create();
        detail->setMode(c.mode);
        const auto strategy = PlayStrategyFactory::sharedInstance().getPlayStrategyBy(detail);
        ASSERT_TRUE(strategy);
        EXPECT_EQ(strategy->gameBoardDetail(), detail);
        // If a two-player factory ran, its mode names the result. Otherwise the dynamic type
        // decides, with the practice type tested before the story type.
        const std::string made = !twoPlayerModes.empty() ? (twoPlayerModes.front() == 2 ? "two devices" : "split")
            : std::dynamic_pointer_cast<SoloPlayerWithoutStoryPlayStrategy>(strategy)
            ? "practice"
            : (std::dynamic_pointer_cast<SoloPlayerWithStoryPlayStrategy>(strategy) ? "story" : "?");
        EXPECT_EQ(made, c.expected);
        // Every mode leaves the detail at six rows and six columns.
        EXPECT_EQ(detail->rows(), 6);
        EXPECT_EQ(detail->cols(), 6);
        // The learner is seated where the board is made, not by the strategy.
        EXPECT_FALSE(detail->studentId());
    }
}

TEST_F(PlayStrategyTest, AnUnregisteredTwoPlayerModeIsOneErrorLineAndPlaysAsTheStory)
{
    // For both two-player modes, the factory is expected to fall back to the story strategy and
    // log exactly one error line naming the mode.
    for (int mode : {GameBoardDetail::ModeTwoDevices, GameBoardDetail::ModeSplitScreen}) {
        SCOPED_TRACE(mode);
        auto detail = GameBoardDetail::create();
        detail->setMode(mode);
        std::shared_ptr<PlayStrategy> strategy;
        std::vector<std::string> lines;
        {
            // The pattern puts the level name before the message, which is why error lines are
            // matched by the "error " prefix. The block ends the capture before the checks run.
            test::LogCapture capture("%l %v");
            strategy = PlayStrategyFactory::sharedInstance().getPlayStrategyBy(detail);
            lines = capture.lines();
        }
        EXPECT_TRUE(std::dynamic_pointer_cast<SoloPlayerWithStoryPlayStrategy>(strategy));
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.starts_with("error "); }),
                  1)
            << testing::PrintToString(lines);
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            fmt::format("error No two-player play strategy is registered under the name '{}'", mode)),
                  lines.end())
            << testing::PrintToString(lines);
    }
}

TEST_F(PlayStrategyTest, TheFirstStoryLevelHasDovuAndNoRuveduz)
{
    // FirstBoard's level names TikTok as its ruveduz but does not show it, so the board has no bad
    // character.
    auto board = show(VortleScene::scene("FirstBoard", GameBoardDetail::ModeStory));
    ASSERT_TRUE(board);
    const auto level = board->playStrategy()->getCurrentSceneStrategy();
    EXPECT_EQ(level->getRuveduzCharacter(), "TikTok");
    EXPECT_FALSE(level->getIsRuveduzToBeShown());
    EXPECT_FALSE(board->getBadCharacter());
    const auto dovu = board->playStrategy()->getGoodCharacter();
    ASSERT_TRUE(dovu);
    // Dovu starts in grid cell (0, 0).
    EXPECT_EQ(gridOf(*board, *dovu), (Point{0, 0}));
    // Drawn over the candy of his start cell, not hidden under it.
    EXPECT_EQ(dovu->getRootNode()->getZOrder(), BasePlayStrategy::AboveCandiesZ);
    ASSERT_FALSE(dovu->powers().getAll().empty());
    // The newest power Dovu holds is the one that tells the scene about his moves.
    EXPECT_TRUE(std::dynamic_pointer_cast<NotifySceneOnMoveEventHandler>(dovu->powers().getAll().back()));
    // A countdown reaches nobody but does no harm.
    board->playStrategy()->onCountDown(10);
    // Story: no settings button on the learner's first board.
    const auto button =
        std::dynamic_pointer_cast<IconWithText>(board->getChildByTag(GameController::SettingsButtonTag));
    ASSERT_TRUE(button);
    // On attempt 0 the button's sprite is fully transparent; from attempt 1 on, the strategy gives
    // 160, checked at 1 and 7.
    EXPECT_EQ(button->getIconSprite()->getOpacity(), 0.0);
    EXPECT_EQ(button->getIconSprite()->getTag(), GameController::SettingsButtonWidgetTag);
    EXPECT_EQ(board->playStrategy()->getSettingsButtonOpacityFor(0), 0);
    EXPECT_EQ(board->playStrategy()->getSettingsButtonOpacityFor(1), 160);
    EXPECT_EQ(board->playStrategy()->getSettingsButtonOpacityFor(7), 160);
}

TEST_F(PlayStrategyTest, ThePracticeRuveduzStandsBottomRightAboveTheCandiesAndFadesIn)
{
    auto [engineScene, layer] = makeBoard(VortleScene::ScreenName, GameBoardDetail::ModePractice);
    director().replaceScene(engineScene);
    // The first frame starts the board. The HUD exists at this point and is gone only after
    // GameStartDelay and one more frame.
    step(kFrame);
    advance(0.0);
    // The loading message shows until the board is built.
    ASSERT_TRUE(layer->getHud());
    EXPECT_EQ(layer->getHud()->getLabelText(), "Loading Zuru zu Vazo");
    step(VortleScene::GameStartDelay);
    step(kFrame);
    advance(0.0);
    EXPECT_FALSE(layer->getHud());
    const auto ruveduz = layer->getBadCharacter();
    ASSERT_TRUE(ruveduz);
    const int rows = layer->getLand()->rows();
    // Column 5 and the land's last row, rows - 1, is the bottom-right cell.
    EXPECT_EQ(ruveduz->getPosition(), layer->getLand()->grid2ContentCoord(5.0f, float(rows - 1)));
    EXPECT_EQ(ruveduz->getRootNode()->getZOrder(), BasePlayStrategy::AboveCandiesZ);
    // Just after the build the ruveduz is still fading in; half a second later both characters are
    // fully opaque.
    EXPECT_LT(ruveduz->getOpacity(), 1.0);
    step(0.5);
    EXPECT_DOUBLE_EQ(ruveduz->getOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(layer->playStrategy()->getGoodCharacter()->getOpacity(), 1.0);
    const auto button =
        std::dynamic_pointer_cast<IconWithText>(layer->getChildByTag(GameController::SettingsButtonTag));
    ASSERT_TRUE(button);
    // The strategy's 160 is on a 0–255 scale, while sprite opacity runs from 0 to 1, so the sprite
    // shows 160 / 255, about 0.627.
    EXPECT_DOUBLE_EQ(button->getIconSprite()->getOpacity(), 160.0 / 255.0);
}

TEST_F(PlayStrategyTest, ABoardLeftWhileLoadingTakesItsMessageBoxAlong)
{
    // Held outside the block so the HUD can still be inspected after the board and its scene have
    // been replaced and released.
    std::shared_ptr<ProgressHUD> box;
    {
        auto [engineScene, layer] = makeBoard(VortleScene::ScreenName, GameBoardDetail::ModePractice);
        director().replaceScene(engineScene);
        step(kFrame);
        advance(0.0);
        box = layer->getHud();
        ASSERT_TRUE(box && box->isShowing());
        director().replaceScene(SceneNode::create());
        step(kFrame);
    }
    // Leaving the stage mid-load must close the loading message, not leave it showing over the
    // next scene.
    advance(0.0);
    EXPECT_FALSE(box->isShowing());
}

TEST_F(PlayStrategyTest, ATapMovesDovuUnlessARuveduzHoldsIt)
{
    MoveRecorder::moves.clear();
    // The recorder must be registered before Dovu can add it by ClassName.
    PowerFactory::registry.add(MoveRecorder::ClassName, [] { return std::make_shared<MoveRecorder>(); });
    auto board = show(VortleScene::scene(VortleScene::ScreenName, GameBoardDetail::ModePractice));
    ASSERT_TRUE(board);
    const auto dovu = board->playStrategy()->getGoodCharacter();
    dovu->addPower(MoveRecorder::ClassName);
    board->playStrategy()->moveGoodCharacterTo(2, 1);
    // The first tap reaches Dovu's move handlers with the exact cell (2, 1).
    EXPECT_EQ(MoveRecorder::moves, std::vector<Point>{(Point{2, 1})});
    // Once Dovu is held by an opponent's power, the move is not forwarded, so the recorder still
    // holds one entry.
    dovu->setIsVictimOfOpponentsPower(true);
    board->playStrategy()->moveGoodCharacterTo(3, 3);
    EXPECT_EQ(MoveRecorder::moves.size(), 1u);
}

TEST_F(PlayStrategyTest, ASwappedRuveduzComesOnlyWhileTheRoundIsOn)
{
    auto strategy = recordingStrategy();
    auto [engineScene, layer] = boardWith(strategy);
    auto board = show(engineScene);
    ASSERT_TRUE(board);
    // Builds a ChangeBadCharacter event whose payload is [name, cell] and passes it straight to
    // the strategy's handler, the same way a power's callback would.
    const auto swap = [&](const std::string& name, Point cell) {
        EventPayload::Array data{std::any(name), std::any(cell)};
        auto event =
            BaseEvent::eventWithType(EventTypeChangeBadCharacter, EventPayload(data), nullptr, nullptr, nullptr, 0);
        strategy->changeBadCharacter(std::any(EventCallbackArguments{event, nullptr}));
    };
    const auto tiktok = strategy->getBadCharacter();
    ASSERT_TRUE(tiktok);
    // The fractional cell (2.7, 3.2) is placed at grid (2, 3), so the fraction is dropped rather
    // than rounded.
    swap("Vododuz", Point{2.7, 3.2});
    const auto vododuz = strategy->getBadCharacter();
    ASSERT_TRUE(vododuz);
    EXPECT_NE(vododuz, tiktok);
    // The replaced TikTok is detached from the board, either by having no root node or by a root
    // with no parent.
    EXPECT_FALSE(tiktok->getRootNode() && tiktok->getRootNode()->getParent());
    EXPECT_EQ(vododuz->getPosition(), board->getLand()->grid2ContentCoord(2.0f, 3.0f));
    // Two players means Dovu plus the new ruveduz; the old one is not counted any more.
    EXPECT_EQ(strategy->getPlayers().size(), 2u);

    // With the round over, a swap removes the current ruveduz and brings none in, leaving Dovu as
    // the only player.
    std::static_pointer_cast<Board>(board)->setGameOver(true);
    swap("Treevil", Point{1, 1});
    EXPECT_FALSE(strategy->getBadCharacter());
    EXPECT_EQ(strategy->getPlayers().size(), 1u);
    // An unknown class adds nobody (and logs).
    std::static_pointer_cast<Board>(board)->setGameOver(false);
    // The unknown-class case starts with no ruveduz, since the game-over swap already removed it;
    // it checks that none appears.
    swap("NoSuchRuveduz", Point{1, 1});
    EXPECT_FALSE(strategy->getBadCharacter());
}

TEST_F(PlayStrategyTest, PracticePicksARuveduzMetBeforeElseTheLevels)
{
    auto practice = std::make_shared<SoloPlayerWithoutStoryPlayStrategy>(newRound(GameBoardDetail::ModePractice));
    const auto level = practice->getCurrentSceneStrategy();
    // With no completed scenes, practice uses the level's own ruveduz.
    EXPECT_EQ(practice->getBadCharacterName(*level), level->getRuveduzCharacter());

    // After six board scenes the learner has met at least two distinct ruveduzs, so the seeded
    // picks below can vary.
    completeBoardScenes(6);
    const auto met = StudentScene::getPreviousRuveduzsFor(studentId());
    ASSERT_GE(std::set<std::string>(met.begin(), met.end()).size(), 2u) << testing::PrintToString(met);
    std::set<std::string> picked;
    // Over 40 seeds, every pick must be a ruveduz the learner has met, and together the picks must
    // cover all of them.
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        QuorvaneRandom::getSharedInstance().seed(seed);
        const auto name = practice->getBadCharacterName(*practice->getCurrentSceneStrategy());
        ASSERT_TRUE(name);
        EXPECT_NE(std::find(met.begin(), met.end(), *name), met.end()) << *name;
        picked.insert(*name);
    }
    EXPECT_EQ(picked, std::set<std::string>(met.begin(), met.end()));
    // The same seed picks the same ruveduz.
    QuorvaneRandom::getSharedInstance().seed(5);
    const auto first = practice->getBadCharacterName(*level);
    QuorvaneRandom::getSharedInstance().seed(5);
    EXPECT_EQ(practice->getBadCharacterName(*level), first);
}

// The dark magician's swap brings back ruveduzs the round's learner met
// before. The power asks nobody: the strategy hands it the record's learner,
// so a session naming somebody else changes nothing.
TEST_F(PlayStrategyTest, TheMagiciansSwapGetsTheEarlierRuveduzsOfTheRoundsLearner)
{
    // A skeleton character with an idle animation and the swap power; onAfterInit runs only after
    // the power is added.
    CharacterFactory::registry.add("DarkMagician", [] {
        auto character = std::make_shared<SkeletonCharacter>();
        character->setName("dark_magician");
        character->addAnimation("idle", false, AnimationTypeIdle, LifeStatusAny);
        character->addPower(ChangeBadCharacterEventHandler::ClassName);
        character->onAfterInit();
        return character;
    });
    std::shared_ptr<const SceneStrategy> magicianLevel;
    // Takes the first level whose other character is DarkMagician.
    for (const auto& level : SceneStrategyResolver::getSharedInstance().strategies()) {
        if (level->getOtherCharacterName() == "DarkMagician") {
            magicianLevel = level;
            break;
        }
    }
    ASSERT_TRUE(magicianLevel);
    completeBoardScenes(6);
    const auto veteran = studentId();
    const auto met = StudentScene::getPreviousRuveduzsFor(veteran);
    ASSERT_FALSE(met.empty());
    const auto newcomer = StudentFacade::getSharedInstance().createParentAndStudentIfRequired("Otto", 1);
    ASSERT_TRUE(newcomer);
    // The newcomer has completed nothing, so they have met no ruveduz.
    ASSERT_TRUE(StudentScene::getPreviousRuveduzsFor(newcomer->entityId().value_or(0)).empty());

    struct Case {
        const char* what;
        std::shared_ptr<Student> playing;
        std::shared_ptr<Student> loggedIn;
        std::vector<std::string> expected;
    };
    // The expected list follows the student the round is played for, never the one logged into the
    // session.
    for (const Case& c : {Case{"a veteran plays, a newcomer is logged in", learner, newcomer, met},
                          Case{"a newcomer plays, a veteran is logged in", newcomer, learner, {}}}) {
        SCOPED_TRACE(c.what);
        Session::getSharedInstance().beginSessionFor(*c.loggedIn);
        auto detail = GameBoardDetail::create();
        detail->setMode(GameBoardDetail::ModePractice);
        // The round's learner is set on the detail here, apart from the session started above.
        detail->setStudentId(c.playing->entityId());
        auto strategy = std::make_shared<RecordingStrategy>(detail);
        strategy->level = magicianLevel;
        auto [engineScene, layer] = boardWith(strategy);
        ASSERT_TRUE(show(engineScene));
        const auto magician = strategy->getOtherCharacter();
        ASSERT_TRUE(magician);
        // The swap power is looked up on the magician created for the level; its ruveduz list
        // comes from the strategy.
        const auto swap = magician->powers().filterUniqueByType<ChangeBadCharacterEventHandler>();
        ASSERT_TRUE(swap);
        EXPECT_EQ(swap->ruveduzNames(), c.expected);
    }
}

TEST_F(PlayStrategyTest, TheBoardEntersAndLeavesTheStageInItsOrder)
{
    auto strategy = recordingStrategy();
    auto [engineScene, layer] = boardWith(strategy);
    director().replaceScene(engineScene);
    step(kFrame);
    // On entry the board asks for the level, attaches itself as controller, asks for the level
    // again, decides on the settings button and its opacity for attempt 0, runs onEnter, and asks
    // for the level a third time, in that order.
    EXPECT_EQ(strategy->calls,
              (std::vector<std::string>{"getCurrentSceneStrategy", "setController", "getCurrentSceneStrategy",
                                        "isSettingsButtonToBeAdded", "getSettingsButtonOpacityFor 0", "onEnter",
                                        "getCurrentSceneStrategy"}));
    EXPECT_TRUE(layer->getIsInitialized());
    EXPECT_TRUE(layer->getChildByTag(GameController::ImpactIconTag));
    // The impact icon is added hidden, at its own z-order.
    EXPECT_EQ(layer->getChildByTag(GameController::ImpactIconTag)->getOpacity(), 0.0);
    EXPECT_EQ(layer->getChildByTag(GameController::ImpactIconTag)->getZOrder(), GameController::ImpactIconZ);
    // Lets the build finish, so the exit below starts from a fully built board.
    step(BuildSeconds);

    strategy->calls.clear();
    director().replaceScene(SceneNode::create());
    step(kFrame);
    // Leaving calls onBeforeExit alone, while the board still has children; afterwards the layer
    // is empty and the strategy holds no scene.
    EXPECT_EQ(strategy->calls, std::vector<std::string>{"onBeforeExit children true"});
    EXPECT_TRUE(layer->getChildren().empty());
    EXPECT_FALSE(strategy->getScene());
}

TEST_F(PlayStrategyTest, AMagicLevelHasThreeBurningDiamondsAFifteenthOfTheViewTall)
{
    std::shared_ptr<const SceneStrategy> magic;
    for (const auto& level : SceneStrategyResolver::getSharedInstance().strategies()) {
        // Needs a magic-world level that also shows its ruveduz.
        if (level->getWorldPathPrefix() == "magic" && level->getIsRuveduzToBeShown()) {
            magic = level;
            break;
        }
    }
    ASSERT_TRUE(magic);
    auto strategy = recordingStrategy();
    strategy->level = magic;
    auto [engineScene, layer] = boardWith(strategy);
    auto board = show(engineScene);
    ASSERT_TRUE(board);
    const Size win = board->getWinSize();
    // A fresh diamond's height at scale 1, as the board measured it.
    const auto probe = CharacterFactory::create("DiamondFire");
    const auto probeNode = std::static_pointer_cast<SkeletonNode>(probe->getRootNode());
    // Height at scale 1 is the bounding box height divided by the node's y scale.
    const double unscaledHeight = probeNode->boundingBox().size.height / probeNode->getScaleY();
    ASSERT_GT(unscaledHeight, 0.0);
    std::vector<std::shared_ptr<Node>> fires;
    for (const auto& child : board->getChildren()) {
        // Diamond fires are told apart from other skeleton children by their z-order.
        if (std::dynamic_pointer_cast<SkeletonNode>(child) && child->getZOrder() == GameController::DiamondFireZ) {
            fires.push_back(child);
        }
    }
    ASSERT_EQ(fires.size(), 3u);
    // Expected centres, in child order: three fifths across on the bottom edge, one sixth across
    // at 28% height, and six sevenths across at four fifths height.
    const std::vector<Point> places{
        {win.width * 3 / 5, 0}, {win.width / 6, win.height * 0.28}, {win.width * 6 / 7, win.height * 4 / 5}};
    for (std::size_t index = 0; index < fires.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(fires[index]->getZOrder(), GameController::DiamondFireZ);
        // Each fire is scaled so its height is a fifteenth of the view: with a 768-high view and
        // an unscaled height of 100, 768 / 15 = 51.2, giving a scale of 0.512.
        EXPECT_NEAR(fires[index]->getScaleY(), win.height / 15.0 / unscaledHeight, 1e-9);
        EXPECT_NEAR(fires[index]->getPosition().x, places[index].x, 0.5);
        EXPECT_NEAR(fires[index]->getPosition().y, places[index].y, 0.5);
    }
    // Only the second fire is turned, by 20 degrees.
    EXPECT_EQ(fires[1]->getRotation(), 20.0);
}

} // namespace
} // namespace quorvane
