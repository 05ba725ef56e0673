#pragma once
// The base of the story attacks that knock the monster over (sting, tongue,
// shock): the "character" is the victim, the "ruveduzCharacter" the
// attacker, brought in front at z 10. The victim is turned over, hidden, set
// upright and shown again at the left end of the story row, and the frame
// ends then. Owned by the story scene for its frame; its actions and
// delayed run-loop calls keep it alive.
#include <functional>

#include "story/executors/BaseScriptedExecutor.h"

namespace quorvane {

class BaseVictimAttackExecutor : public BaseScriptedExecutor {
public:
    static constexpr const char* ZapSound = "Assets/audio/sounds/zap.mp3";
    static constexpr int AttackerZ = 10;
    static constexpr double FallDegrees = -90.0;
    static constexpr double FallSeconds = 0.5;
    static constexpr double StandUpSeconds = 0.1;
    static constexpr int RestartColumn = 0;
    static constexpr int StoryRow = 3;

    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;

protected:
    // The member's script, with both characters present.
    virtual void attack(const std::shared_ptr<Character>& victim, const std::shared_ptr<Character>& attacker) = 0;

    // Calls `call` after the delay on the run loop (it runs on while the
    // engine is paused); dropped when the story scene has left.
    void afterDelay(double seconds, std::function<void()> call);
    void playZap();
    // Shows the victim at the x of the row's first cell, at its own height, and ends the frame.
    void positionDovu(const std::shared_ptr<Character>& victim);
};

} // namespace quorvane
