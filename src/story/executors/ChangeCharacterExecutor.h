#pragma once
// The "ChangeCharacter" frame: replaces the named character (Dextra, Dovu,
// WhiteMagician, DarkMagician or DarkFly) by a new one of its class in the
// frame's state, in the old one's place on stage and in the cast. A new
// DarkFly starts with its stop flag set, so a random flight started for the
// old one stops. Ends at once.
#include <string>

#include "story/executors/BaseExecutor.h"

namespace quorvane {

class ChangeCharacterExecutor : public BaseExecutor {
public:
    static constexpr const char* DarkFlyName = "DarkFly";

    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;

private:
    void changeCharacter(const std::string& name, int iconSize, int state);
};

} // namespace quorvane
