// The story road end to end, as far as this build drives it: the home screen
// with no learner makes the default one and starts the story, whose first
// two cut-scenes are tapped through until the first board comes up; the
// learner's rows record the way. Everything real: registrations, the build's
// bundle (story files, skeletons, art, seed store), a fresh data folder, the
// manual clock and touches through the engine's dispatcher.
#include <algorithm>

#include <gtest/gtest.h>

#include "board/BoardRegistration.h"
#include "characters/CharactersRegistration.h"
#include "configuration/json/array.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "data/model/CoreDataStore.h"
#include "data/model/RecordStatus.h"
#include "data/model/Scene.h"
#include "data/model/Student.h"
#include "data/model/StudentScene.h"
#include "data/names/EventNames.h"
#include "data/services/LevelTable.h"
#include "data/settings/Session.h"
#include "data/util/QuorvaneRandom.h"
#include "equations/EquationsRegistration.h"
#include "menus/Home.h"
#include "menus/MainMenuLayer.h"
#include "menus/MenusRegistration.h"
#include "menus/Planet.h"
#include "platform/app/AlertCenter.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/ManagedObjectContext.h"
#include "shell/ShellRegistration.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/screens/QuorvaneLayerBase.h"
#include "shell/screens/ScreenRegistry.h"
#include "shell/widgets/IconWithText.h"
#include "story/PromptForReplayingStory.h"
#include "story/SceneClassRegistry.h"
#include "story/StoryController.h"
#include "story/StoryRegistration.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

class StoryRoadTest : public EngineTest {
protected:
    static constexpr double kTapEverySeconds = 2.0;
    static constexpr double kLongestWalkSeconds = 600.0;
    static constexpr double kViewHeightForTouches = 768.0;

    void SetUp() override
    {
        EngineTest::SetUp();
        resetSingletons();
        QuorvaneRandom::getSharedInstance().seed(36);
        FontUtil::installFontTable();
        QuorvaneCocosUtil::getSharedInstance().refreshAudioSettings();
        ShellRegistration::registerAll();
        EquationsRegistration::registerAll();
        CharactersRegistration::registerAll();
        BoardRegistration::registerAll();
        StoryRegistration::registerAll();
        MenusRegistration::registerAll();
        CoreDataStore::defaultStore().bootstrapPersistantStoreIfRequired(false);
        context = CoreDataStore::mainQueueContext();
    }

    void TearDown() override
    {
        context.reset();
        SceneClassRegistry::getSharedInstance().removeAll();
        LevelTable::install(nullptr);
        resetSingletons();
        EngineTest::TearDown();
    }

    static void resetSingletons()
    {
        Session::getSharedInstance().terminateSession();
        StoryController::getSharedInstance().resetForTesting();
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        AudioEngine::resetSharedInstanceForTesting();
        QuorvaneCocosUtil::resetSharedInstanceForTesting();
        QuorvaneLayerBase::resetIntroMusicForTesting();
        QuorvaneLayerBase::setSceneRestarter(nullptr);
        ScreenRegistry::getSharedInstance().removeAllScreens();
    }

    // The name of the running screen's layer.
    std::string runningLayer()
    {
        director().applyPendingSceneChange();
        const auto scene = director().getRunningScene();
        return scene && scene->getChildrenCount() > 0 ? scene->getChildren().front()->getName() : "";
    }

    void tapMiddle()
    {
        static std::int64_t id = 0;
        ++id;
        director().getTouchDispatcher().touchBegan(id, Point{512, 384});
        director().getTouchDispatcher().touchEnded(id, Point{512, 384});
    }

    // Taps every two seconds until the named screen runs; answers the
    // screens played on the way (their "Level Played" reports), in order.
    std::vector<std::string> tapThroughUntil(const std::string& wanted)
    {
        std::vector<std::string> played;
        const auto token = NotificationCenter::defaultCenter().addObserver(
            kRaiseEventNotification, [&played](const Notification& note) {
                if (note.object && note.object->count(kEventNameKey) != 0
                    && note.object->at(kEventNameKey) == kLevelPlayedEvent) {
                    played.push_back(note.object->at(kNameProperty));
                }
            });
        for (double waited = 0.0; waited < kLongestWalkSeconds && runningLayer() != wanted;
             waited += kTapEverySeconds) {
            step(kTapEverySeconds);
            tapMiddle();
        }
        NotificationCenter::defaultCenter().removeObserver(token);
        return played;
    }

    // Every screen stays at least this long before it is tapped, then is
    // tapped every two seconds: long enough for the world menu's unlock.
    std::vector<std::string> walkUntilThePrompt()
    {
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
        std::string current;
        double inScreen = 0.0;
        double sinceTap = 0.0;
        for (double waited = 0.0; waited < 20 * kLongestWalkSeconds && !prompt(); waited += kStepSeconds) {
            if (runningLayer() != current) {
                current = runningLayer();
                inScreen = 0.0;
                sinceTap = 0.0;
            }
            step(kStepSeconds);
            inScreen += kStepSeconds;
            sinceTap += kStepSeconds;
            if (inScreen >= kSettleSeconds && sinceTap >= kTapEverySeconds) {
                noteTheMenusActiveWorld();
                tapMiddle();
                sinceTap = 0.0;
            }
        }
        NotificationCenter::defaultCenter().removeObserver(token);
        return played;
    }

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
        const auto list =
            json::parse(*FileLocations::readFile(FileLocations::bundleRoot() / "Assets/json/sceneList.json"));
        for (std::size_t i = 0; i < list.get_array().size(); ++i) {
            const json::object& row = list.get_array().at(i).get_object();
            if ((row.at("type").get_text() == "VortleScene") == boards) {
                rows.emplace_back(std::stod(row.at("sequence").get_number()), row.at("name").get_text());
            }
        }
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> names;
        for (const auto& [sequence, name] : rows) {
            names.push_back(name);
        }
        return names;
    }

    std::string statusOf(const std::string& sceneName) const
    {
        for (const auto& row : StudentScene::fetchWithPredicate(std::nullopt, std::nullopt, context, 0)) {
            if (row->scene() && row->scene()->name() == sceneName) {
                return row->status().value_or("");
            }
        }
        return "(no row)";
    }

    std::shared_ptr<ManagedObjectContext> context;
    std::vector<std::string> activeWorldsAtTheMenu;
};

TEST_F(StoryRoadTest, TheDefaultLearnerGoesFromHomeThroughTheFirstCutScenesToTheFirstBoard)
{
    director().runWithScene(Home::scene(false));
    director().applyPendingSceneChange();
    EXPECT_EQ(Session::getSharedInstance().getLoggedInStudentLogin(), std::optional<std::string>("learner"));

    EXPECT_EQ(runningLayer(), "DextraCaptureScene");
    const auto played = tapThroughUntil("DovuCollectingCandiesToDefeatTikTokScene");
    ASSERT_EQ(runningLayer(), "DovuCollectingCandiesToDefeatTikTokScene");
    EXPECT_EQ(played, (std::vector<std::string>{"DextraCaptureScene", "DovuEncountersTikTokScene"}));
    EXPECT_EQ(statusOf("DextraCaptureScene"), RecordStatus::COMPLETED);
    EXPECT_EQ(statusOf("DovuEncountersTikTokScene"), RecordStatus::COMPLETED);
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
        if (board != StoryController::StoryEndSceneName) {
            StudentScene::updateStatusFor(*Session::getSharedInstance().getLoggedInStudentId(), board,
                                          RecordStatus::COMPLETED);
        }
    }

    const auto played = walkUntilThePrompt();
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(played, storyScenes(false));
    // The menu had opened the world of magic before the tap entered it.
    EXPECT_EQ(activeWorldsAtTheMenu, std::vector<std::string>{"Magic"});
    for (const std::string& scene : storyScenes(false)) {
        EXPECT_EQ(statusOf(scene), RecordStatus::COMPLETED) << scene;
    }

    auto replay =
        std::dynamic_pointer_cast<IconWithText>(prompt()->getChildByTag(PromptForReplayingStory::ReplayButtonTag));
    ASSERT_NE(replay, nullptr);
    const Point at = replay->getIconPosition();
    director().getTouchDispatcher().touchBegan(900, Point{at.x, kViewHeightForTouches - at.y});
    director().getTouchDispatcher().touchEnded(900, Point{at.x, kViewHeightForTouches - at.y});
    EXPECT_EQ(runningLayer(), "DextraCaptureScene");
    EXPECT_EQ(statusOf("DextraCaptureScene"), RecordStatus::IN_PROGRESS);
    EXPECT_EQ(statusOf("ShowWorldsToChooseScene"), RecordStatus::NOT_STARTED);
}

} // namespace
} // namespace quorvane
