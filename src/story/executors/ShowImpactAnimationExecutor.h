#pragma once
// The "ShowImpactAnimation" frame: after "inSeconds" the impact icon (the
// story scene's child 301) flashes on the character with a thud for 0.1 s.
// Owned by the story scene for its frame; its actions keep it alive.
#include "story/executors/BaseScriptedExecutor.h"

namespace quorvane {

class ShowImpactAnimationExecutor : public BaseScriptedExecutor {
public:
    static constexpr const char* ThudSound = "Assets/audio/sounds/thud.mp3";
    static constexpr int IconZ = 999;
    static constexpr double ShownSeconds = 0.1;
    static constexpr double FadeSeconds = 0.001;
    // The icon stands this share of the character's width right of its
    // ground point and this share of its height up; it is a tenth of the view wide.
    static constexpr double SideDivisor = 3.5;
    static constexpr double RiseDivisor = 1.4;
    static constexpr double IconWidthDivisor = 10.0;

    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;

    void showImpact(const std::shared_ptr<Node>& icon, const std::shared_ptr<Character>& character);
    void position(const std::shared_ptr<Node>& icon, const std::shared_ptr<Character>& character);
};

} // namespace quorvane
