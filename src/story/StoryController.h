#pragma once
// Decides which screen follows which in story mode: the learner's current
// scene row (marked in progress when built, completed when its screen ends),
// the replay prompt once the story is over, the practice and split-screen
// boards, restarts, and a fixed walk through the story scenes for the two
// test learners. Screens come from SceneClassRegistry by the row's type.
// One shared instance, main thread only.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "data/names/PlayModes.h"
#include "data/names/ScreenNames.h"

namespace quorvane {

class SceneNode;

class StoryController {
public:
    struct WalkEntry {
        const char* sceneName;
        const char* sceneClass;
    };

    static constexpr const char* StorySceneClass = "StoryScene";
    static constexpr const char* BoardSceneClass = ScreenNames::VortleScene;
    static constexpr const char* BoardSceneName = ScreenNames::VortleScene;
    static constexpr const char* WorldMenuClass = ScreenNames::MainMenuLayer;
    // The row that stands for the end of the story.
    static constexpr const char* StoryEndSceneName = "DovuCollectingCandiesToDefeatSomeoneScene";
    static constexpr const char* StageStoryCompleted = "StoryCompleted";
    static constexpr const char* StageStoryMode = "StoryMode";
    static constexpr const char* LastStorySceneKey = "lastStoryScene";
    // A restart during the test walk always opens this scene.
    static constexpr const char* TestRestartSceneName = "DovuEncountersTikTokScene";
    static constexpr int PracticeMode = PlayModes::PracticeMode;
    static constexpr int SplitScreenMode = PlayModes::SplitScreenMode;
    static const std::array<WalkEntry, 26> TestWalk;

    static StoryController& getSharedInstance();

    bool isTestMode() const { return testMode; }

    // The scene of the logged-in learner's current row, or the replay prompt.
    std::shared_ptr<SceneNode> nextScene();
    // Marks the scene completed, pops the running scene and pushes the next.
    void onEndScene(const std::string& sceneName);
    // Pops the running scene and pushes the current one again.
    void onRestartScene(const std::string& sceneName);
    // Pops the running scene and pushes a new board in the mode.
    void onRestartScene(const std::string& sceneName, int mode, bool withInstructions);

    // The walk entry after `sceneName` (the first for none or an unknown name).
    std::shared_ptr<SceneNode> nextSceneTest(const std::optional<std::string>& sceneName);
    void onEndSceneTest(const std::string& sceneName);
    void onRestartSceneTest(const std::string& sceneName);

    std::shared_ptr<SceneNode> nextSceneSoloPlayerWithoutStory();
    std::shared_ptr<SceneNode> nextSceneMultiplayerSingleDevice();

    // Tests.
    void resetForTesting() { testMode = false; }

private:
    static void replaceRunningScene(std::shared_ptr<SceneNode> next);
    static std::optional<std::int32_t> loggedInStudentId();

    bool testMode = false;
};

} // namespace quorvane
