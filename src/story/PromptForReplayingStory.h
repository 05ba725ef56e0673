#pragma once
// The screen shown once the learner's story is over: "Replay Story?", a
// "Play Again" button that sets every scene of the learner back to not
// started and opens the first one, and a "Play Practice Mode" link that
// opens the learner's current scene unchanged. A scene owns the layer;
// main thread only.
#include <cstdint>
#include <memory>

#include "characters/CharacterState.h"
#include "platform/engine/Rect.h"
#include "shell/screens/QuorvaneActLayerBase.h"

namespace quorvane {

class Character;
class Label;
class Node;
class SceneNode;

class PromptForReplayingStory : public QuorvaneActLayerBase {
public:
    static constexpr const char* ScreenName = "PromptForReplayingStory";
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/story_complete.webp";
    static constexpr const char* HeaderText = "Replay Story?";
    static constexpr const char* MessageText = "You completed the story!\n\nWant to play it again?";
    static constexpr const char* ReplayText = "Play Again";
    static constexpr const char* ReplayIcon = "orange";
    static constexpr const char* ReplayIconPath = "Assets/image/quorvane/buttons/%@.webp";
    static constexpr const char* LinkText = "Play Practice Mode";
    static constexpr const char* AnalyticsCategory = "ReplayStoryPrompt";
    static constexpr const char* AnalyticsReplay = "ReplayClicked";
    static constexpr const char* AnalyticsNotNow = "ReplayNotNowClicked";
    static constexpr std::int64_t ReplayButtonTag = 94;
    static constexpr std::int64_t LinkTag = 95;
    static constexpr std::int64_t HeaderTag = 96;
    static constexpr std::int64_t MessageTag = 97;
    static constexpr int ReplayZ = 1;
    static constexpr int DextraZ = 2;
    static constexpr int TextZ = 3;
    // Dextra is free at the end of the story: her happy pose, not tied up,
    // and a little hop for joy every few seconds.
    static constexpr int DextraState = CharacterState::Happy;
    static constexpr double DextraHopSeconds = 0.5;
    static constexpr double DextraHopPauseSeconds = 1.5;
    static constexpr double DextraHopHeightShare = 0.15;
    static constexpr double ReplayFontUnits = 0.3;
    static constexpr double ReplayLabelOffsetY = 5.0;
    static constexpr double ReplayLabelOpacity = 0.7;
    static constexpr double ReplayIconHeightShare = 0.2;
    static constexpr double ReplayIconScaleFactor = 0.9;
    static constexpr double ReplayLabelScale = 1.2;
    static constexpr double LinkFontFactor = 0.83;
    static constexpr double UnderlineThickness = 2.0;

    static std::shared_ptr<SceneNode> scene();

    void onEnter() override;

    void onReplayStory();
    void onPlayPracticeModeClicked();
    // The link's box in view coordinates (origin top left): low on the right.
    Rect linkFrame() const;
    const std::shared_ptr<Character>& getDextra() const { return dextra; }

private:
    void addReplayButton();
    void addPracticeModeButton();
    void addHeader();
    void addMessageAndDextra();

    std::shared_ptr<Character> dextra;
};

} // namespace quorvane
