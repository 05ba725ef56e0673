#pragma once
// A screen that shows the speech bubble (`quorvane --screen SpeechBubbleDemo`):
// a monster speaking two lines through a Left-Down bubble that points at it,
// and a narrator's bubble near the top. Built on every enter, as screens are.
#include <memory>

#include "shell/screens/QuorvaneLayerBase.h"

namespace quorvane {

class SceneNode;
class SpeechBubble;

class SpeechBubbleDemoLayer : public QuorvaneLayerBase {
public:
    static constexpr const char* ScreenName = "SpeechBubbleDemo";
    static constexpr const char* BackgroundImage = "Assets/image/quorvane/backgrounds/meadow.webp";
    static constexpr const char* SpeakerSkeleton = "dovu/dovu.json";
    static constexpr const char* SpeakerAtlas = "dovu/dovu.atlas";
    static constexpr const char* SpeakerAnimation = "idle";
    static constexpr const char* SpeakerLine = "Hello, I am Dovu!\nHelp me find the candies.";
    static constexpr const char* NarratorLine = "Far away, in the land of sweets...";
    static constexpr int BubbleZ = 999;
    static constexpr int SpeakerZ = 5;
    static constexpr int SpeakerBubbleTag = 786;
    static constexpr int NarratorBubbleTag = 787;
    // The conversation's fade-in: to 240 over a second.
    static constexpr double FadeInOpacity = 240.0;
    static constexpr double FadeInSeconds = 1.0;

    // A scene holding a new demo layer.
    static std::shared_ptr<SceneNode> scene();

    void onEnter() override;

    const std::shared_ptr<SpeechBubble>& getSpeakerBubble() const { return speakerBubble; }
    const std::shared_ptr<SpeechBubble>& getNarratorBubble() const { return narratorBubble; }
    const std::shared_ptr<Node>& getSpeaker() const { return speaker; }

private:
    void addSpeaker();
    std::shared_ptr<SpeechBubble> addBubble(int tag, const Point& position);

    std::shared_ptr<Node> speaker;
    std::shared_ptr<SpeechBubble> speakerBubble;
    std::shared_ptr<SpeechBubble> narratorBubble;
};

} // namespace quorvane
