#pragma once
// The screen of a cut-scene: it sets up the stage (pause button, the level's
// story background, a one-row strip of land, weather), reads the scene's
// frames and hands them one at a time to a new executor made from the
// frame's type. A blocking frame holds the loop until its executor reports
// the end; any other frame is ended once started. Taps go, 0.1 s later, to
// the current executor. When the frames run out the story controller moves
// on. A scene (tag 8888, named after the story scene) owns the layer; the
// layer owns its frames, scene data and current executor. Main thread only.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/QuietGameController.h"
#include "data/names/EventNames.h"
#include "shell/screens/QuorvaneLayerBase.h"
#include "story/frames/FrameData.h"

namespace quorvane {

class SceneData;
class SceneFrameExecutor;
class SceneNode;
class SceneStrategy;

class StoryScene : public QuietGameController {
public:
    static constexpr std::int64_t StorySceneTag = 8888;
    static constexpr double TapForwardSeconds = 0.1;
    static constexpr int TapGesture = 1;
    // The land strip: one row of six columns, drawn from the fourth row of a
    // six-row board, with its end picked at random.
    static constexpr int LandRows = 1;
    static constexpr int LandCols = 6;
    static constexpr float LandMaxRows = 6.0f;
    static constexpr int LandOffset = 3;
    static constexpr int LandEndIndexMax = 5;
    static constexpr int LandDrawnRows = 6;
    static constexpr int CharacterZ = 2;
    static constexpr const char* UnknownSceneName = "Unknown";
    static constexpr const char* AnalyticsCategory = "Story";
    static constexpr const char* AnalyticsStart = kStartAction;
    static constexpr const char* AnalyticsEnd = kEndAction;
    static constexpr const char* RaiseEventNotification = kRaiseEventNotification;
    static constexpr const char* EventNameKey = kEventNameKey;
    static constexpr const char* LevelPlayedEvent = kLevelPlayedEvent;
    static constexpr const char* NameKey = kNameProperty;
    static constexpr const char* DurationKey = kDurationProperty;

    // A new scene holding a new story scene layer for the named story scene.
    static std::shared_ptr<SceneNode> scene(const std::string& sceneName);

    void onEnter() override;
    void onExit() override;

    // --- the frame loop ---
    void continueFrameExecution();
    // An executor's end report; only the current executor's counts.
    void endCurrentFrameAndContinue(const FrameData& frameData, const std::shared_ptr<SceneData>& sceneData,
                                    const SceneFrameExecutor* executor);
    const std::deque<FrameData>& getFrames() const { return frames; }
    void setFrames(std::deque<FrameData> value) { frames = std::move(value); }
    const std::shared_ptr<SceneData>& getSceneData() const { return sceneData; }
    void setSceneData(std::shared_ptr<SceneData> value) { sceneData = std::move(value); }
    const std::shared_ptr<SceneFrameExecutor>& getCurrentExecutor() const { return currentExecutor; }
    bool isBlocked() const { return blocked; }
    bool isPausePending() const { return pauseAfterCurrentFrameFinishesExecution; }
    bool hasEnded() const { return ended; }

    // --- taps ---
    bool touchBegan(Touch& touch, const TouchEvent& event) override;
    void touchEnded(Touch& touch, const TouchEvent& event) override;
    void onTap();
    void onActualTap();

    // --- pausing ---
    // Marks the pause as pending; the director pauses at once only while a
    // blocking frame waits.
    bool shouldPauseImmediately() const override;
    void onResumeClicked(Node* sender) override;

    // --- GameController: what story frames reach through powers ---
    std::shared_ptr<LandGrid> getLand() override { return landGrid; }

protected:
    // The scene's frames: its file in the bundle's story scenes.
    virtual std::vector<FrameData> loadFrames() const;

private:
    void addLand(const SceneStrategy& strategy);
    void endCurrentFrame();
    void pauseSceneIfRequired();
    void onEndScene();
    std::string sceneNameOrUnknown() const;

    std::int64_t startTime = 0;
    // Set by the pause button, which asks through a const hook.
    mutable bool pauseAfterCurrentFrameFinishesExecution = false;
    bool blocked = false;
    bool ended = false;
    std::shared_ptr<LandGrid> landGrid;
    std::deque<FrameData> frames;
    std::shared_ptr<SceneData> sceneData;
    std::shared_ptr<SceneFrameExecutor> currentExecutor;
};

} // namespace quorvane
