// The story road end to end: the home screen with no learner makes the
// default one and starts the story; pause and Exit lead home, the chooser
// makes a new learner whose story is tapped through to the first board, won
// by tapping its right candies, and on past the result screen; the rest of
// the road, menu and maps lead to the replay prompt. The store records the
// way. Everything real: registrations, the build's
// bundle (story files, skeletons, art, seed store), a fresh data folder, the
// manual clock and touches through the engine's dispatcher.
#include <algorithm>

#include <gtest/gtest.h>

#include "board/BoardRegistration.h"
#include "board/GameBoardDetail.h"
#include "board/PlayStrategy.h"
#include "board/TapScriptPlayer.h"
#include "board/VortleScene.h"
#include "characters/CharactersRegistration.h"
#include "characters/GameController.h"
#include "configuration/json/array.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/CoreDataStore.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/Grade.h"
#include "data/model/RecordStatus.h"
#include "data/model/Scene.h"
#include "data/model/Student.h"
#include "data/model/StudentScene.h"
#include "data/names/EventNames.h"
#include "data/services/LevelTable.h"
#include "data/settings/Session.h"
#include "data/util/QuorvaneRandom.h"
#include "equations/EquationsRegistration.h"
#include "menus/ButtonsPanelScene.h"
#include "menus/DefaultResultLayer.h"
#include "menus/Home.h"
#include "menus/MainMenuLayer.h"
#include "menus/MenusRegistration.h"
#include "menus/Planet.h"
#include "menus/SelectUserLayer.h"
#include "parents/GradeView.h"
#include "parents/ParentsRegistration.h"
#include "parents/SkillSummaryFilterView.h"
#include "platform/app/OverlayView.h"
#include "platform/app/SegmentedControl.h"
#include "platform/app/TextField.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/ManagedObjectContext.h"
#include "shell/ShellRegistration.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/screens/QuorvaneLayerBase.h"
#include "shell/widgets/IconWithText.h"
#include "story/PromptForReplayingStory.h"
#include "story/SceneClassRegistry.h"
#include "story/StoryController.h"
#include "story/StoryRegistration.h"
#include "support/EngineTest.h"
#include "support/GameSingletons.h"

namespace quorvane {
namespace {

class StoryRoadTest : public EngineTest {
protected:
    // Time between taps in both walks; in walkUntilThePrompt it is also the least gap between two
    // taps on a screen that has settled.
    static constexpr double kTapEverySeconds = 2.0;
    // Clock-time bound on tapThroughUntil, 300 taps of 2 s; walkUntilThePrompt allows twenty times
    // this, 12000 s, since it crosses the whole story.
    static constexpr double kLongestWalkSeconds = 600.0;
    // Height of the view in touch coordinates: the replay tap subtracts the button's y from it to
    // turn a node position into a point for the dispatcher.
    static constexpr double kViewHeightForTouches = 768.0;

    void SetUp() override
    {
        EngineTest::SetUp();
        // Singletons are reset before anything registers, so no session, learner or cached object
        // from an earlier test reaches this one.
        resetGameSingletons();
        // A fixed seed makes the boards and their candies repeat from run to run, so the candy
        // taps and the expected counts hold.
        QuorvaneRandom::getSharedInstance().seed(36);
        FontUtil::installFontTable();
        QuorvaneCocosUtil::getSharedInstance().refreshAudioSettings();
        // Every module registers before the store opens and before any test builds a screen from
        // Home::scene.
        ShellRegistration::registerAll();
        EquationsRegistration::registerAll();
        CharactersRegistration::registerAll();
        BoardRegistration::registerAll();
        StoryRegistration::registerAll();
        MenusRegistration::registerAll();
        ParentsRegistration::registerAll();
        CoreDataStore::defaultStore().bootstrapPersistantStoreIfRequired(false);
        // The context the tests fetch plays through, taken only after the store is opened.
        context = CoreDataStore::mainQueueContext();
    }

    void TearDown() override
    {
        // The context is dropped first, while the store it came from and the singletons are still
        // in place.
        context.reset();
        // Scene classes and the level table's slot are emptied so the next test's SetUp registers
        // from nothing.
        SceneClassRegistry::removeAll();
        LevelTable::slot.install(nullptr);
        resetGameSingletons();
        EngineTest::TearDown();
    }

    // The name of the running screen's layer.
    std::string runningLayer()
    {
        // A scene change asked for by a tap or a timer is applied first, so the answer is the
        // screen now running and not the one being left.
        director().applyPendingSceneChange();
        const auto scene = director().getRunningScene();
        // The layer is the running scene's first child; the empty string stands for no scene or a
        // scene with no children.
        return scene && scene->getChildrenCount() > 0 ? scene->getChildren().front()->getName() : "";
    }

    void tapMiddle()
    {
        // Each tap takes a new touch id, counting on across tests, so the dispatcher never sees
        // one finger pressed twice.
        static std::int64_t id = 0;
        ++id;
        // No node is aimed at: the same fixed point is tapped on every screen, which moves on
        // whatever screen takes taps anywhere.
        director().getTouchDispatcher().touchBegan(id, Point{512, 384});
        director().getTouchDispatcher().touchEnded(id, Point{512, 384});
    }

    // Taps every two seconds until the named screen runs; answers the
    // screens played on the way (their "Level Played" reports), in order.
    std::vector<std::string> tapThroughUntil(const std::string& wanted)
    {
        std::vector<std::string> played;
        // Only raised events whose event-name key holds the level-played event are kept, named by
        // their name property; events without that key are skipped.
        const auto token = NotificationCenter::defaultCenter().addObserver(
            kRaiseEventNotification, [&played](const Notification& note) {
                if (note.object && note.object->count(kEventNameKey) != 0
                    && note.object->at(kEventNameKey) == kLevelPlayedEvent) {
                    played.push_back(note.object->at(kNameProperty));
                }
            });
        // The screen is checked before each step, so when the wanted screen already runs nothing
        // is tapped and nothing is played; at the bound the loop stops without failing, leaving
        // the caller's assert to catch it.
        for (double waited = 0.0; waited < kLongestWalkSeconds && runningLayer() != wanted;
             waited += kTapEverySeconds) {
            step(kTapEverySeconds);
            tapMiddle();
        }
        // The observer is removed before returning, because its lambda holds a reference to the
        // local vector.
        NotificationCenter::defaultCenter().removeObserver(token);
        return played;
    }

    // Every screen stays at least this long before it is tapped, then is
    // tapped every two seconds: long enough for the world menu's unlock.
    std::vector<std::string> walkUntilThePrompt()
    {
        // A screen is first tapped once it has run this long, so timed work on it, such as the
        // world menu's unlock, can end first.
        constexpr double kSettleSeconds = 4.0;
        constexpr double kStepSeconds = 0.5;
        std::vector<std::string> played;
        const auto token = NotificationCenter::defaultCenter().addObserver(
            kRaiseEventNotification, [&played](const Notification& note) {
                if (note.object && note.object->count(kEventNameKey) != 0
                    && note.object->at(kEventNameKey) == kLevelPlayedEvent) {
                    played.push_back(note.object->at(kNameProperty));
                }
            });
        // The last screen seen; when the running screen changes, both timers restart and the new
        // screen gets its full settle time.
        std::string current;
        double inScreen = 0.0;
        double sinceTap = 0.0;
        // Ends as soon as the replay prompt runs, or after 24000 half-second steps (12000 s)
        // without it.
        for (double waited = 0.0; waited < 20 * kLongestWalkSeconds && !prompt(); waited += kStepSeconds) {
            if (runningLayer() != current) {
                current = runningLayer();
                inScreen = 0.0;
                sinceTap = 0.0;
            }
            step(kStepSeconds);
            inScreen += kStepSeconds;
            sinceTap += kStepSeconds;
            // Worked through: with 0.5 s steps a new screen is first tapped after 8 steps (4 s),
            // then every 4 steps (2 s), because sinceTap goes back to 0 at each tap.
            if (inScreen >= kSettleSeconds && sinceTap >= kTapEverySeconds) {
                // The active worlds are noted just before each tap, so the list shows what the
                // menu had opened when it was tapped; on any other screen nothing is added.
                noteTheMenusActiveWorld();
                tapMiddle();
                sinceTap = 0.0;
            }
        }
        NotificationCenter::defaultCenter().removeObserver(token);
        return played;
    }

    // Appends the name of each active planet of the running main menu; a running screen whose
    // first child is not a MainMenuLayer adds nothing.
    void noteTheMenusActiveWorld()
    {
        const auto scene = director().getRunningScene();
        const auto menu = scene && scene->getChildrenCount() > 0
            ? std::dynamic_pointer_cast<MainMenuLayer>(scene->getChildren().front())
            : nullptr;
        for (const auto& planet : menu ? menu->getPlanets() : std::vector<std::shared_ptr<Planet>>{}) {
            if (planet->isActive()) {
                activeWorldsAtTheMenu.push_back(planet->getName());
            }
        }
    }

    // The replay prompt when it is the running screen's first child, or null, after applying any
    // pending change.
    std::shared_ptr<PromptForReplayingStory> prompt()
    {
        director().applyPendingSceneChange();
        const auto scene = director().getRunningScene();
        return scene && scene->getChildrenCount() > 0
            ? std::dynamic_pointer_cast<PromptForReplayingStory>(scene->getChildren().front())
            : nullptr;
    }

    // The story's scenes of one type, in story order, from the scene list.
    static std::vector<std::string> storyScenes(bool boards)
    {
        std::vector<std::pair<double, std::string>> rows;
        // The scene list in the bundle: an array of rows, each with a type, a numeric sequence and
        // a name.
        const auto list =
            json::parse(*FileLocations::readFile(FileLocations::bundleRoot() / "Assets/json/sceneList.json"));
        for (std::size_t i = 0; i < list.get_array().size(); ++i) {
            const json::object& row = list.get_array().at(i).get_object();
            // A row is a board when its type is VortleScene; with boards false every other type is
            // taken.
            if ((row.at("type").get_text() == "VortleScene") == boards) {
                // The sequence is read as number text and parsed with stod, so it sorts
                // numerically and not as text.
                rows.emplace_back(std::stod(row.at("sequence").get_number()), row.at("name").get_text());
            }
        }
        // Pairs sort by sequence first, so a row with sequence 2 comes after one with 10 only if 2
        // > 10 numerically, never; names only break ties.
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> names;
        for (const auto& [sequence, name] : rows) {
            names.push_back(name);
        }
        return names;
    }

    // The logged-in learner's status of the scene.
    std::string statusOf(const std::string& sceneName) const
    {
        const auto studentId = Session::getSharedInstance().getLoggedInStudentId();
        const auto row = studentId ? StudentScene::findFor(*studentId, sceneName) : nullptr;
        // "(no row)" tells a missing row, or no logged-in learner, apart from a row that has no
        // status, which gives "".
        return row ? row->status().value_or("") : "(no row)";
    }

    // A finger down and up on the middle of a node, through the dispatcher.
    void tapOn(const Node& target)
    {
        // Ids start at 5000 to stay apart from tapMiddle's, which start at 1.
        static std::int64_t id = 5000;
        // A picture with a text is hit on its picture.
        const auto* icon = dynamic_cast<const IconWithText*>(&target);
        const Node& node = icon && icon->getIconSprite() ? *icon->getIconSprite() : target;
        // The bounding box is in the parent's space, so its middle goes to world space through the
        // parent, then to view coordinates for the dispatcher; a node with no parent uses the
        // middle as it is.
        const Rect box = node.getBoundingBox();
        const Point middle{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
        const Point world = node.getParent() ? node.getParent()->convertToWorldSpace(middle) : middle;
        const Point view = director().convertToUI(world);
        ++id;
        director().getTouchDispatcher().touchBegan(id, view);
        director().getTouchDispatcher().touchEnded(id, view);
        // The change a tap asks for is applied here, so the caller's next find searches the new
        // screen.
        director().applyPendingSceneChange();
    }
    // The coach's settings tip opens the pre-game summary over the board:
    // a finger on its "Start" goes back to the round where it stood.
    void startFromSkillSummary(const Node& engineScene)
    {
        const auto summary = std::dynamic_pointer_cast<SkillSummaryFilterView>(
            engineScene.getChildByTag(GameController::SkillFilterTag));
        // With no summary shown, or one without a scroll view, it returns quietly and the board
        // goes on.
        if (!summary || !summary->getScrollView()) {
            return;
        }
        // Depth-first search down the summary's overlay subviews for the one named Start.
        std::vector<OverlayView*> views{summary->getScrollView().get()};
        while (!views.empty()) {
            OverlayView* view = views.back();
            views.pop_back();
            if (view->getName() == SkillSummaryFilterView::StartName) {
                tapOn(*view);
                // Half a second for the summary to close before the caller taps candies.
                step(0.5);
                return;
            }
            for (const auto& subview : view->getSubviews()) {
                views.push_back(subview.get());
            }
        }
        // A FAIL in a void helper fails the test but returns only from this helper; the caller's
        // loop carries on.
        FAIL() << "the summary has no Start";
    }

    // The running screen's node of the tag, searched depth first.
    std::shared_ptr<Node> find(std::int64_t tag)
    {
        director().applyPendingSceneChange();
        std::vector<std::shared_ptr<Node>> nodes{director().getRunningScene()};
        while (!nodes.empty()) {
            auto node = nodes.back();
            nodes.pop_back();
            // The running scene itself never matches, only nodes below it; the last child pushed
            // is searched first, and null comes back when no node has the tag.
            if (node->getTag() == tag && node != director().getRunningScene()) {
                return node;
            }
            for (const auto& child : node->getChildren()) {
                nodes.push_back(child);
            }
        }
        return nullptr;
    }

    std::shared_ptr<ManagedObjectContext> context;
    // Filled by walkUntilThePrompt, one entry per active planet each time the main menu is tapped.
    std::vector<std::string> activeWorldsAtTheMenu;
};

TEST_F(StoryRoadTest, TheDefaultLearnerGoesFromHomeThroughTheFirstCutScenesToTheFirstBoard)
{
    director().runWithScene(Home::scene(false));
    director().applyPendingSceneChange();
    // With no learner stored, home makes "learner" and logs it in on its first scene change.
    EXPECT_EQ(Session::getSharedInstance().getLoggedInStudentLogin(), std::optional<std::string>("learner"));

    // Home goes straight on into the story's first scene without a tap.
    EXPECT_EQ(runningLayer(), "DextraCaptureScene");
    const auto played = tapThroughUntil("DovuCollectingCandiesToDefeatTikTokScene");
    ASSERT_EQ(runningLayer(), "DovuCollectingCandiesToDefeatTikTokScene");
    // The board is not reported as played: the walk stops as soon as it runs.
    EXPECT_EQ(played, (std::vector<std::string>{"DextraCaptureScene", "DovuEncountersTikTokScene"}));
    EXPECT_EQ(statusOf("DextraCaptureScene"), RecordStatus::COMPLETED);
    EXPECT_EQ(statusOf("DovuEncountersTikTokScene"), RecordStatus::COMPLETED);
    // Entering the board marks it in progress, while the scene after it already has a row, not yet
    // started.
    EXPECT_EQ(statusOf("DovuCollectingCandiesToDefeatTikTokScene"), RecordStatus::IN_PROGRESS);
    EXPECT_EQ(statusOf("DovuDefeatingTikTokScene"), RecordStatus::NOT_STARTED);
    // Home stays below the story.
    EXPECT_EQ(director().getSceneStackDepth(), 2U);
}

TEST_F(StoryRoadTest, WithTheBoardsWonEveryOtherSceneMenuAndMapLeadsToTheReplayPromptAndBackToTheStart)
{
    director().runWithScene(Home::scene(false));
    director().applyPendingSceneChange();
    ASSERT_EQ(runningLayer(), "DextraCaptureScene");
    // The boards are won through the store; the end marker stays a board to come.
    for (const std::string& board : storyScenes(true)) {
        // Every other board is marked completed straight in the store, for the logged-in learner.
        if (board != StoryController::StoryEndSceneName) {
            StudentScene::updateStatusFor(*Session::getSharedInstance().getLoggedInStudentId(), board,
                                          RecordStatus::COMPLETED);
        }
    }

    const auto played = walkUntilThePrompt();
    ASSERT_NE(prompt(), nullptr);
    // Every non-board scene reported played, in story order, and no board did, since all boards to
    // play were already completed.
    EXPECT_EQ(played, storyScenes(false));
    // The menu had opened the world of magic before the tap entered it.
    EXPECT_EQ(activeWorldsAtTheMenu, std::vector<std::string>{"Magic"});
    for (const std::string& scene : storyScenes(false)) {
        EXPECT_EQ(statusOf(scene), RecordStatus::COMPLETED) << scene;
    }

    // The replay button is found by its tag among the prompt layer's children.
    auto replay =
        std::dynamic_pointer_cast<IconWithText>(prompt()->getChildByTag(PromptForReplayingStory::ReplayButtonTag));
    ASSERT_NE(replay, nullptr);
    const Point at = replay->getIconPosition();
    // The icon's y is subtracted from the view height to give the dispatcher's point; touch id 900
    // is apart from both helpers' ranges.
    director().getTouchDispatcher().touchBegan(900, Point{at.x, kViewHeightForTouches - at.y});
    director().getTouchDispatcher().touchEnded(900, Point{at.x, kViewHeightForTouches - at.y});
    // Replay goes back to the first scene, which is in progress again, while later scenes such as
    // the world chooser are back to not started.
    EXPECT_EQ(runningLayer(), "DextraCaptureScene");
    EXPECT_EQ(statusOf("DextraCaptureScene"), RecordStatus::IN_PROGRESS);
    EXPECT_EQ(statusOf("ShowWorldsToChooseScene"), RecordStatus::NOT_STARTED);
}

TEST_F(StoryRoadTest, ANewLearnerIsMadeAtHomeAndWinsTheFirstBoardOnTheWayToTheNextScene)
{
    director().runWithScene(Home::scene(false));
    ASSERT_EQ(runningLayer(), "DextraCaptureScene");

    // Pause, then Exit: back at home, where "learner" is logged in.
    auto pause = find(QuorvaneLayerBase::PauseButtonTag);
    ASSERT_NE(pause, nullptr);
    tapOn(*pause);
    auto exit = find(ButtonsPanelScene::ExitTag);
    ASSERT_NE(exit, nullptr);
    tapOn(*exit);
    // Half a second of clock for the way back to home.
    step(0.5);
    ASSERT_EQ(runningLayer(), Home::ScreenName);

    // The learner button opens the chooser; "New" opens the popup.
    auto learnerButton = find(Home::LearnerButtonTag);
    ASSERT_NE(learnerButton, nullptr);
    tapOn(*learnerButton);
    auto chooser = std::dynamic_pointer_cast<SelectUserLayer>(find(SelectUserLayer::LayerTag));
    ASSERT_NE(chooser, nullptr);
    auto newButton = chooser->getChildByTag(SelectUserLayer::NewButtonTag);
    ASSERT_NE(newButton, nullptr);
    tapOn(*newButton);
    auto grades = std::dynamic_pointer_cast<GradeView>(chooser->getChildByTag(SelectUserLayer::GradeSelectorTag));
    ASSERT_NE(grades, nullptr);
    // The second segment is chosen; as the grade check below shows, it stands for grade id 2.
    grades->getGradeButtons()->setSelectedSegmentIndex(1);
    // setText answers whether the text field took the text.
    ASSERT_TRUE(chooser->getLoginId()->setText("tester"));
    // Calling the dismiss handler straight away saves the new learner and logs them in, as the
    // next lines check.
    chooser->_dismissButtonClicked_(nullptr);
    const auto tester = StudentFacade::getSharedInstance().fetchStudentByLogin("tester");
    ASSERT_NE(tester, nullptr);
    EXPECT_EQ(Session::getSharedInstance().getLoggedInStudentLogin(), std::optional<std::string>("tester"));
    ASSERT_NE(tester->grade(), nullptr);
    EXPECT_EQ(tester->grade()->entityId(), std::optional<std::int32_t>(2));

    // The new learner's story: two cut-scenes tapped through to the first board.
    EXPECT_EQ(tapThroughUntil("DovuCollectingCandiesToDefeatTikTokScene"),
              (std::vector<std::string>{"DextraCaptureScene", "DovuEncountersTikTokScene"}));
    // Each board: off-board taps close the coach's tips, then the right
    // candies, one every 2.5 s, until the round ends; the result screen
    // counts up and moves on. A board with fewer right candies than the
    // level asks is played again, the candies adding up.
    int boards = 0;
    // Candies eaten on every board played, summed, because a replayed board adds to the same
    // total.
    std::int32_t eaten = 0;
    // At most four boards; the loop ends as soon as a screen other than the board runs.
    while (runningLayer() == "DovuCollectingCandiesToDefeatTikTokScene" && boards < 4) {
        ++boards;
        const auto engineScene = director().getRunningScene();
        // One second for the board to be built before its layer is looked up.
        step(1.0);
        auto board = std::dynamic_pointer_cast<VortleScene>(engineScene->getChildByTag(GameController::BoardLayerTag));
        ASSERT_NE(board, nullptr);
        // Six point taps near the bottom edge, 1.5 s apart, 9 s in all.
        for (int tip = 0; tip < 6; ++tip) {
            TapScriptPlayer::tap(ScriptedTap{0.0, ScriptedTap::Kind::Point, 512.0, 5.0});
            step(1.5);
        }
        startFromSkillSummary(*engineScene);
        // At most 60 candies a board, 2.5 s each, so at most 150 s before the game-over assert.
        for (int tries = 0; tries < 60 && !board->isGameOver(); ++tries) {
            std::optional<std::pair<int, int>> target;
            // Rows then columns are scanned for the first tile that shows text and carries a
            // right-candy tag.
            for (int row = 0; row < GridCellInfoRows && !target; ++row) {
                for (int column = 0; column < GridCellInfoColumns && !target; ++column) {
                    const auto tile = board->findTileForLocation(column, row);
                    if (tile && !tile->getString().empty() && GameController::isCorrectTag(tile->getTag())) {
                        target = std::make_pair(column, row);
                    }
                }
            }
            // Fails when the game is not over but no right candy is left on the board.
            ASSERT_TRUE(target);
            TapScriptPlayer::tap(ScriptedTap{0.0, ScriptedTap::Kind::Cell, static_cast<double>(target->first),
                                             static_cast<double>(target->second)});
            step(2.5);
        }
        ASSERT_TRUE(board->isGameOver());
        // Read now, before the result screen replaces the board and its play strategy.
        eaten += board->playStrategy()->gameBoardDetail()->candiesEaten();
        step(1.5);
        // The result screen has shown its counter label 1.5 s after game over.
        EXPECT_TRUE(find(DefaultResultLayer::CounterLabelTag));
        // Up to 30 s for the result screen to move on; a replayed board is a new scene with the
        // same layer name, so the while loop plays it too.
        for (int wait = 0; wait < 30 && director().getRunningScene() == engineScene; ++wait) {
            step(1.0);
        }
    }
    EXPECT_EQ(runningLayer(), "DovuDefeatingTikTokScene");

    EXPECT_EQ(statusOf("DextraCaptureScene"), RecordStatus::COMPLETED);
    EXPECT_EQ(statusOf("DovuEncountersTikTokScene"), RecordStatus::COMPLETED);
    EXPECT_EQ(statusOf("DovuCollectingCandiesToDefeatTikTokScene"), RecordStatus::COMPLETED);
    EXPECT_EQ(statusOf("DovuDefeatingTikTokScene"), RecordStatus::IN_PROGRESS);
    const auto row = StudentScene::findFor(tester->entityId().value_or(0), "DovuCollectingCandiesToDefeatTikTokScene");
    ASSERT_NE(row, nullptr);
    // Each board played counts one attempt on the board's row.
    EXPECT_EQ(row->attempts(), std::optional<std::int32_t>(boards));
    const auto plays = GamePlay::fetchWithPredicate(std::nullopt, std::nullopt, context, 0);
    // Each board played leaves exactly one play in the store, all ended.
    ASSERT_EQ(plays.size(), static_cast<std::size_t>(boards));
    std::int32_t stored = 0;
    for (const auto& play : plays) {
        EXPECT_EQ(play->status(), RecordStatus::PLAY_ENDED);
        stored += play->totalCandiesCollected().value_or(0);
    }
    EXPECT_EQ(stored, eaten);
    // At least one log entry for each candy eaten.
    EXPECT_GE(GameLog::countOfEntities(), static_cast<std::size_t>(eaten));
    // The learner's candy total equals what all the boards reported.
    EXPECT_EQ(StudentFacade::getSharedInstance().fetchStudentByLogin("tester")->totalCandies(),
              std::optional<std::int32_t>(eaten));
}

} // namespace
} // namespace quorvane
