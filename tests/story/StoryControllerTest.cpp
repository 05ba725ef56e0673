#include "story/StoryController.h"

#include <gtest/gtest.h>

#include "StoryPlayerTest.h"
#include "board/VortleScene.h"
#include "platform/engine/Director.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/screens/ScreenRegistry.h"
#include "story/PromptForReplayingStory.h"
#include "story/tips/BoardTipRunner.h"

namespace quorvane {
namespace {

class StoryControllerTest : public StoryPlayerTest {
protected:
    // Only a scene whose first child is a PromptForReplayingStory counts; a null or childless
    // scene gives false.
    static bool isPrompt(const std::shared_ptr<SceneNode>& scene)
    {
        return scene && scene->getChildrenCount() > 0
            && std::dynamic_pointer_cast<PromptForReplayingStory>(scene->getChildren().front()) != nullptr;
    }

    // The home screen below a running scene, as the game has it.
    std::shared_ptr<SceneNode> runBelowHome(std::shared_ptr<SceneNode> running)
    {
        // With home at the bottom and the scene pushed on it the stack is two deep, which later
        // checks use to show that an end pops once and pushes once.
        director().runWithScene(standInScene("Home", "Home"));
        director().pushScene(running);
        director().applyPendingSceneChange();
        return running;
    }

    StoryController& controller() { return StoryController::getSharedInstance(); }
};

TEST_F(StoryControllerTest, NextSceneFollowsTheLearnersRows)
{
    // Short aliases keep each row of the table below on one line.
    const char* NS = RecordStatus::NOT_STARTED;
    const char* IP = RecordStatus::IN_PROGRESS;
    const char* C = RecordStatus::COMPLETED;
    struct Case {
        const char* label;
        std::vector<std::pair<int, const char*>> rows;
        // Empty: the replay prompt.
        std::string type;
        std::string name;
        // Index and status expected afterwards.
        int checked;
        const char* status;
    };
    // Each row is an index and a status. Where no scene type is given the prompt is expected. The
    // checked row's status afterwards shows what nextScene wrote: a not-started story row becomes
    // in progress, an in-progress board row stays in progress, and a row that no class can show
    // stays not started.
    const std::vector<Case> cases = {
        {"no rows", {}, "", "", kCapture, "(no row)"},
        {"end marker not started", {{kCapture, C}, {kEnd, NS}}, "", "", kEnd, NS},
        {"end marker in progress", {{kCapture, C}, {kEnd, IP}}, "", "", kEnd, IP},
        {"all completed: the highest sequence", {{kEnd, C}, {kCapture, C}, {kBoard, C}}, "", "", kEnd, C},
        {"a story row",
         {{kCapture, C}, {kEncounter, NS}, {kBoard, NS}},
         "StoryScene",
         "DovuEncountersTikTokScene",
         kEncounter,
         IP},
        {"a board row",
         {{kCapture, C}, {kBoard, IP}},
         "VortleScene",
         "DovuCollectingCandiesToDefeatTikTokScene",
         kBoard,
         IP},
        {"a row no class shows", {{kCapture, C}, {kMystery, NS}, {kEnd, NS}}, "", "", kMystery, NS},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.label);
        // Each case starts from an empty store: the session is ended, then every scene row and
        // every learner is deleted and saved, so no rows from the previous case reach nextScene.
        Session::getSharedInstance().terminateSession();
        for (const auto& row : StudentScene::fetchWithPredicate(std::nullopt, std::nullopt, context, 0)) {
            context->deleteObject(row);
        }
        for (const auto& student : Student::fetchWithPredicate(std::nullopt, std::nullopt, context, 0)) {
            context->deleteObject(student);
        }
        ASSERT_TRUE(context->save());
        addLearner(entry.rows);

        const auto scene = controller().nextScene();
        ASSERT_TRUE(scene);
        if (entry.type.empty()) {
            EXPECT_TRUE(isPrompt(scene));
        } else {
            EXPECT_EQ(scene->getName(), entry.type);
            EXPECT_EQ(layerName(scene), entry.name);
        }
        EXPECT_EQ(statusOf(entry.checked), entry.status);
        // Neither a prompt nor a scene puts the controller into test mode.
        EXPECT_FALSE(controller().isTestMode());
    }
}

TEST_F(StoryControllerTest, EndingASceneCompletesItPopsOnceAndPushesTheNext)
{
    addLearner({{kCapture, RecordStatus::IN_PROGRESS}, {kEncounter, RecordStatus::NOT_STARTED}});
    runBelowHome(controller().nextScene());

    // Ending the current scene by name completes its row and makes the next row current; the
    // change only shows after the pending scene change is applied.
    controller().onEndScene("DextraCaptureScene");
    director().applyPendingSceneChange();

    EXPECT_EQ(statusOf(kCapture), RecordStatus::COMPLETED);
    EXPECT_EQ(statusOf(kEncounter), RecordStatus::IN_PROGRESS);
    EXPECT_EQ(director().getSceneStackDepth(), 2u);
    EXPECT_EQ(layerName(director().getRunningScene()), "DovuEncountersTikTokScene");
}

TEST_F(StoryControllerTest, EndingAnUnknownNameChangesNothingAndStillMovesOn)
{
    addLearner({{kCapture, RecordStatus::IN_PROGRESS}, {kEncounter, RecordStatus::NOT_STARTED}});
    runBelowHome(controller().nextScene());

    // An unknown name leaves every row as it was, so the capture row is still the current one and
    // the scene that follows is the capture scene again.
    controller().onEndScene("NoSuchScene");
    director().applyPendingSceneChange();

    EXPECT_EQ(statusOf(kCapture), RecordStatus::IN_PROGRESS);
    EXPECT_EQ(director().getSceneStackDepth(), 2u);
    EXPECT_EQ(layerName(director().getRunningScene()), "DextraCaptureScene");
}

TEST_F(StoryControllerTest, TheTestWalkGoesThroughTheStoryAndStartsOver)
{
    auto& defaults = UserDefaults::standardUserDefaults();
    // With no scene given, the walk starts at its first scene and records nothing in user
    // defaults.
    auto first = controller().nextSceneTest(std::nullopt);
    EXPECT_EQ(layerName(first), "DextraCaptureScene");
    EXPECT_TRUE(controller().isTestMode());
    EXPECT_FALSE(defaults.hasKey(StoryController::LastStorySceneKey));

    // Passing a scene gives the one after it in the walk and records the passed name; here that is
    // the worlds menu, an engine scene named MainMenuLayer holding the ShowWorldsToChooseScene
    // layer.
    auto worlds = controller().nextSceneTest(std::string("MerlinTeleportsDovuScene"));
    EXPECT_EQ(worlds->getName(), "MainMenuLayer");
    EXPECT_EQ(layerName(worlds), "ShowWorldsToChooseScene");
    EXPECT_EQ(defaults.stringForKey(StoryController::LastStorySceneKey), "MerlinTeleportsDovuScene");
    EXPECT_EQ(layerName(controller().nextSceneTest(std::string("ShowWorldsToChooseScene"))),
              "DovuExploresWorldOfMagicScene");

    // Both the scene named DovuSavesDextraScene and a name outside the walk restart at the first
    // scene and clear the recorded key.
    for (const char* restart : {"DovuSavesDextraScene", "NotInTheWalk"}) {
        SCOPED_TRACE(restart);
        EXPECT_EQ(layerName(controller().nextSceneTest(std::string(restart))), "DextraCaptureScene");
        EXPECT_FALSE(defaults.hasKey(StoryController::LastStorySceneKey));
    }
}

TEST_F(StoryControllerTest, TheTestWalkEndsAndRestartsWithoutTheStoreUntilNextSceneIsCalled)
{
    addLearner({{kCapture, RecordStatus::IN_PROGRESS}, {kEncounter, RecordStatus::NOT_STARTED}});
    runBelowHome(controller().nextSceneTest(std::string("DextraCaptureScene")));

    // In the walk, ending a scene moves to the one after it in the walk order and leaves the
    // encounter row not started.
    controller().onEndScene("DovuEncountersTikTokScene");
    director().applyPendingSceneChange();
    EXPECT_EQ(layerName(director().getRunningScene()), "DovuDefeatingTikTokScene");
    EXPECT_EQ(statusOf(kEncounter), RecordStatus::NOT_STARTED);

    // A restart in the walk shows the test restart scene in place of the running one, so the stack
    // stays two deep.
    controller().onRestartScene("DovuDefeatingTikTokScene");
    director().applyPendingSceneChange();
    EXPECT_EQ(layerName(director().getRunningScene()), StoryController::TestRestartSceneName);
    EXPECT_EQ(director().getSceneStackDepth(), 2u);

    // Out of the walk, ends write the store again.
    controller().nextScene();
    // Once nextScene has been called, ending the capture scene completes its row again and moves
    // to the encounter.
    controller().onEndScene("DextraCaptureScene");
    director().applyPendingSceneChange();
    EXPECT_EQ(statusOf(kCapture), RecordStatus::COMPLETED);
    EXPECT_EQ(layerName(director().getRunningScene()), "DovuEncountersTikTokScene");
}

TEST_F(StoryControllerTest, PracticeSplitScreenAndBoardRestartsAskTheBoardForItsMode)
{
    // Practice gives a scene named VortleScene, and split screen gives a non-null scene.
    EXPECT_EQ(controller().nextSceneSoloPlayerWithoutStory()->getName(), "VortleScene");
    EXPECT_TRUE(controller().nextSceneMultiplayerSingleDevice());
    runBelowHome(standInScene("VortleScene", "VortleScene"));
    // The restart asks for mode 0 with instructions, and the unchanged depth of two shows that it
    // replaced the board instead of pushing onto it.
    controller().onRestartScene("VortleScene", 0, true);
    director().applyPendingSceneChange();

    // The fixture records one board request per call, in order: practice, split screen, then the
    // restart.
    ASSERT_EQ(boardRequests.size(), 3u);
    EXPECT_EQ(boardRequests[0].mode, StoryController::PracticeMode);
    EXPECT_EQ(boardRequests[1].mode, StoryController::SplitScreenMode);
    // Opened afresh from the home screen, both come with instructions.
    EXPECT_TRUE(boardRequests[0].instructions);
    EXPECT_TRUE(boardRequests[1].instructions);
    EXPECT_EQ(boardRequests[2].mode, 0);
    EXPECT_TRUE(boardRequests[2].instructions);
    for (const auto& request : boardRequests) {
        EXPECT_EQ(request.name, StoryController::BoardSceneName);
    }
    EXPECT_EQ(director().getSceneStackDepth(), 2u);
}

TEST_F(StoryControllerTest, PracticeAndTheSplitScreensLeftHalfShowInstructionsAndTheTipsCountAttemptsByThem)
{
    // Boards of 2 and 1 attempts, and 5 practice rounds ended while the
    // cut-scene was the learner's current scene: all 8 are rounds played.
    addLearner(
        {{kCapture, RecordStatus::COMPLETED}, {kBoard, RecordStatus::COMPLETED}, {kEnd, RecordStatus::IN_PROGRESS}});
    // The rows are given 5, 2 and 1 attempts, eight rounds in all; a board that shows instructions
    // is expected at attempt 8, and one without them at 9.
    const std::map<std::string, std::int32_t> attempts{
        {kScenes[kCapture].name, 5}, {kScenes[kBoard].name, 2}, {kScenes[kEnd].name, 1}};
    for (const auto& row : StudentScene::fetchWithPredicate(std::nullopt, std::nullopt, context, 0)) {
        // The lookup by scene name throws for any row outside these three, so the learner must
        // have exactly these scenes.
        row->setAttempts(attempts.at(row->scene()->name().value_or("")));
    }
    ASSERT_TRUE(context->save());
    // The real board factory is installed so that the scenes below hold VortleScene layers for
    // layerOf to find.
    SceneClassRegistry::boardScene.install([](const std::string& name, int mode, bool instructions) {
        return VortleScene::scene(name, mode, instructions);
    });

    // The board layer of an engine scene, turned by the angle (0: unturned).
    const auto layerOf = [](const std::shared_ptr<SceneNode>& scene, double angle) -> std::shared_ptr<VortleScene> {
        if (!scene) {
            return nullptr;
        }
        for (const auto& child : scene->getChildren()) {
            auto board = std::dynamic_pointer_cast<VortleScene>(child);
            // Rotation is compared exactly, which works because each board's angle is one of the
            // VortleScene constants that the checks pass in.
            if (board && board->getRotation() == angle) {
                return board;
            }
        }
        return nullptr;
    };
    const auto practice = controller().nextSceneSoloPlayerWithoutStory();
    const auto split = controller().nextSceneMultiplayerSingleDevice();
    // What a restart from the skill filter asks the board for.
    const auto restarted = VortleScene::scene("VortleScene", StoryController::PracticeMode, false);

    struct Case {
        const char* what;
        std::shared_ptr<VortleScene> layer;
        bool instructions;
        int attempt;
    };
    const std::vector<Case> cases{
        {"practice", layerOf(practice, 0.0), true, 8},
        {"split screen, left half", layerOf(split, VortleScene::PlayerLayerAngle), true, 8},
        {"split screen, right half", layerOf(split, VortleScene::SecondLayerAngle), false, 9},
        {"restarted without instructions", layerOf(restarted, 0.0), false, 9},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        ASSERT_TRUE(entry.layer);
        EXPECT_EQ(entry.layer->getInstructions(), entry.instructions);
        // Each case reads its attempt from a tip runner built on that board layer, which gets
        // onBeforeExit before the next case builds its own.
        BoardTipRunner tips(*entry.layer);
        EXPECT_EQ(tips.getAttempt(), entry.attempt);
        tips.onBeforeExit();
    }
}

TEST_F(StoryControllerTest, EveryRowOfTheSceneListIsAScreenOfItsName)
{
    // The scene list is written into the fixture's own bundle. The third row has no name and the
    // last entry is not an object.
    std::filesystem::create_directories(bundle / "Assets/json");
    std::ofstream(bundle / "Assets/json/sceneList.json")
        << R"([{"id": 1, "name": "DextraCaptureScene", "type": "StoryScene", "sequence": 10},
               {"id": 2, "name": "ShowWorldsToChooseScene", "type": "MainMenuLayer", "sequence": 20},
               {"id": 3, "type": "StoryScene"}, 7])";
    StoryRegistration::registerStoryRowScreens();
    auto& screens = ScreenRegistry::registry;
    // Only the two named rows become screens, in file order.
    EXPECT_EQ(screens.names(), (std::vector<std::string>{"DextraCaptureScene", "ShowWorldsToChooseScene"}));
    const auto worlds = screens.create("ShowWorldsToChooseScene");
    ASSERT_TRUE(worlds);
    // A screen made from a row is an engine scene named after the row's type, holding a layer
    // named after the row.
    EXPECT_EQ(worlds->getName(), "MainMenuLayer");
    EXPECT_EQ(layerName(worlds), "ShowWorldsToChooseScene");
}

} // namespace
} // namespace quorvane
