/*
 * Chooses and shows the story's next screen. In normal play, the learner's current scene row in
 * the store picks the class and name through SceneClassRegistry, and the chosen scene is marked in
 * progress. Ending a scene marks it completed first. A missing row, the end scene or an unknown
 * class leads to the replay prompt. A test mode, set by nextSceneTest and cleared by nextScene,
 * steps through the fixed TestWalk instead and saves the last scene name in user defaults. Every
 * swap goes through replaceRunningScene, which keeps the running scene when it is given nullptr.
 */
#include "story/StoryController.h"

#include <spdlog/spdlog.h>

#include "data/model/RecordStatus.h"
#include "data/model/Scene.h"
#include "data/model/StudentScene.h"
#include "data/settings/Session.h"
#include "equations/FullAppStrategy.h"
#include "platform/engine/Director.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/startup/EventTracker.h"
#include "story/PromptForReplayingStory.h"
#include "story/SceneClassRegistry.h"

namespace quorvane {

// The test walk's order: nextSceneTest steps to the entry after the named one, and back to the
// first entry after the last.
const std::array<StoryController::WalkEntry, 26> StoryController::TestWalk = {{
    {"DextraCaptureScene", StorySceneClass},
    {"DovuEncountersTikTokScene", StorySceneClass},
    {"DovuDefeatingTikTokScene", StorySceneClass},
    {"DovuEncountersZazorareScene", StorySceneClass},
    {"DovuDefeatingZazorareScene", StorySceneClass},
    {"DovuEncountersTentaclyScene", StorySceneClass},
    {"DovuDefeatingTentaclyScene", StorySceneClass},
    {"DovuEncountersVododuzScene", StorySceneClass},
    {"DovuDefeatingVododuzScene", StorySceneClass},
    {"MagiciansLairScene", StorySceneClass},
    {"ShieldBrokenScene", StorySceneClass},
    {"MerlinTeleportsDovuScene", StorySceneClass},
    {"ShowWorldsToChooseScene", WorldMenuClass},
    {"DovuExploresWorldOfMagicScene", StorySceneClass},
    {"DovuEncountersTreevilScene", StorySceneClass},
    {"DovuDefeatingTreevilScene", StorySceneClass},
    {"DovuEncountersHypnoScene", StorySceneClass},
    {"DovuDefeatingHypnoScene", StorySceneClass},
    {"DovuEncountersDarkFlyScene", StorySceneClass},
    {"DovuDefeatingDarkFlyScene", StorySceneClass},
    {"DovuEncountersDarkagonScene", StorySceneClass},
    {"DovuDefeatingDarkagonScene", StorySceneClass},
    {"DovuEncountersPlatosScene", StorySceneClass},
    {"DovuDefeatingPlatosScene", StorySceneClass},
    {"DovuEncountersDarkMagicianScene", StorySceneClass},
    {"DovuSavesDextraScene", StorySceneClass},
}};

StoryController& StoryController::getSharedInstance()
{
    // Built on first use and kept for the rest of the program; the testMode flag lives in it.
    static StoryController instance;
    return instance;
}

std::optional<std::int32_t> StoryController::loggedInStudentId()
{
    return Session::getSharedInstance().getLoggedInStudentId();
}

std::shared_ptr<SceneNode> StoryController::nextScene()
{
    // A real learner's story follows the store, whatever walk ran before.
    testMode = false;
    const auto studentId = loggedInStudentId();
    std::shared_ptr<StudentScene> row;
    if (studentId) {
        row = FullAppStrategy().getCurrentSceneFor(*studentId);
    }
    const auto scene = row ? row->scene() : nullptr;
    const std::string name = scene ? scene->name().value_or("") : "";
    // No logged-in learner, no current row and the end scene all count as a finished story.
    if (!scene || name == StoryEndSceneName) {
        EventTracker::defaultTracker().logMoveToStage(StageStoryCompleted);
        return PromptForReplayingStory::scene();
    }
    // Reaching here means a row was found, which needs a logged-in learner, so the studentId
    // dereferenced below always holds a value.
    const std::string type = scene->type().value_or("");
    if (!SceneClassRegistry::registry.contains(type)) {
        // A row that no screen can show: the story cannot go on from here.
        spdlog::error("Scene {} has the type {}, which names no scene class", name, type);
        return PromptForReplayingStory::scene();
    }
    // Marked as it is built, so the store knows where the learner stands even
    // if the game is closed in the middle of the scene.
    StudentScene::updateStatusFor(*studentId, name, RecordStatus::IN_PROGRESS);
    EventTracker::defaultTracker().logMoveToStage(StageStoryMode, name);
    auto next = SceneClassRegistry::registry.create(type, name);
    // The registry may still return nullptr for a known type; the prompt is shown then.
    return next ? next : PromptForReplayingStory::scene();
}

void StoryController::onEndScene(const std::string& sceneName)
{
    if (testMode) {
        onEndSceneTest(sceneName);
        return;
    }
    // Completed before the next is chosen: nextScene reads the learner's
    // current scene from the store, which must already be the one after.
    if (const auto studentId = loggedInStudentId()) {
        // Without a logged-in learner nothing is stored, and nextScene then returns the prompt.
        StudentScene::updateStatusFor(*studentId, sceneName, RecordStatus::COMPLETED);
    }
    replaceRunningScene(nextScene());
}

void StoryController::onRestartScene(const std::string& sceneName)
{
    if (testMode) {
        onRestartSceneTest(sceneName);
        return;
    }
    // Nothing is marked completed here, so nextScene chooses from the store as it stands.
    replaceRunningScene(nextScene());
}

void StoryController::onRestartScene(const std::string&, int mode, bool withInstructions)
{
    // The scene name passed in is not used; the board is always built under BoardSceneName.
    // createBoardScene has already logged a nullptr, so in that case the running scene stays
    // without a second log.
    auto board = SceneClassRegistry::createBoardScene(BoardSceneName, mode, withInstructions);
    if (board) {
        replaceRunningScene(std::move(board));
    }
}

std::shared_ptr<SceneNode> StoryController::nextSceneTest(const std::optional<std::string>& sceneName)
{
    testMode = true;
    // Remembered across launches: the trap-door learner resumes the walk here.
    auto& defaults = UserDefaults::standardUserDefaults();
    if (sceneName) {
        defaults.setString(LastStorySceneKey, *sceneName);
    } else {
        defaults.removeObjectForKey(LastStorySceneKey);
    }
    std::size_t next = 0;
    if (sceneName) {
        std::size_t index = 0;
        // A linear search for the name, which ends with index at TestWalk.size() when the name is
        // absent. For example, DextraCaptureScene is index 0, so the walk goes on to
        // DovuEncountersTikTokScene.
        while (index < TestWalk.size() && *sceneName != TestWalk[index].sceneName) {
            ++index;
        }
        // DovuSavesDextraScene (index 25) and an absent name (index 26) both reach 26 or more. The
        // recursive call then removes the saved key and returns the first entry.
        if (index + 1 >= TestWalk.size()) {
            // The last entry or a name outside the walk: start over.
            return nextSceneTest(std::nullopt);
        }
        next = index + 1;
    }
    return SceneClassRegistry::registry.create(TestWalk[next].sceneClass, TestWalk[next].sceneName);
}

void StoryController::onEndSceneTest(const std::string& sceneName)
{
    replaceRunningScene(nextSceneTest(sceneName));
}

void StoryController::onRestartSceneTest(const std::string&)
{
    // A test restart always opens the same story scene, TestRestartSceneName, whichever scene
    // asked for it.
    replaceRunningScene(SceneClassRegistry::registry.create(StorySceneClass, TestRestartSceneName));
}

std::shared_ptr<SceneNode> StoryController::nextSceneSoloPlayerWithoutStory()
{
    // Uses createBoardScene's default, so this board shows its instructions.
    return SceneClassRegistry::createBoardScene(BoardSceneName, PracticeMode);
}

std::shared_ptr<SceneNode> StoryController::nextSceneMultiplayerSingleDevice()
{
    return SceneClassRegistry::createBoardScene(BoardSceneName, SplitScreenMode);
}

void StoryController::replaceRunningScene(std::shared_ptr<SceneNode> next)
{
    if (!next) {
        spdlog::error("No scene to show next; the running scene stays");
        return;
    }
    Director::getSharedInstance().replaceScene(std::move(next));
}

} // namespace quorvane
