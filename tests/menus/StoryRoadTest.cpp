// The story road end to end, as far as this build drives it: the home screen
// with no learner makes the default one and starts the story, whose first
// two cut-scenes are tapped through until the first board comes up; the
// learner's rows record the way. Everything real: registrations, the build's
// bundle (story files, skeletons, art, seed store), a fresh data folder, the
// manual clock and touches through the engine's dispatcher.
#include <gtest/gtest.h>

#include "board/BoardRegistration.h"
#include "characters/CharactersRegistration.h"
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
#include "menus/MenusRegistration.h"
#include "platform/app/AlertCenter.h"
#include "platform/audio/AudioEngine.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/store/ManagedObjectContext.h"
#include "shell/ShellRegistration.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/screens/QuorvaneLayerBase.h"
#include "shell/screens/ScreenRegistry.h"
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

} // namespace
} // namespace quorvane
