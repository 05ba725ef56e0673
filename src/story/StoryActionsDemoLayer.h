#pragma once
// A screen that plays the story's action frames on a story stage
// (`quorvane --screen StoryActionsDemo`): a walk, a push, a sting, a portal
// and the battle with Zazorare, from the demo's own frame file (copied into
// the bundle from tests/fixtures/story at build time). Built on every
// enter, as story scenes are; a scene with tag 8888 owns the layer.
#include <memory>

#include "story/StoryScene.h"

namespace quorvane {

class StoryActionsDemoLayer : public StoryScene {
public:
    static constexpr const char* ScreenName = "StoryActionsDemo";
    static constexpr const char* FramesPath = "Assets/json/demo/StoryActionsDemo.json";

    static std::shared_ptr<SceneNode> scene();

protected:
    std::vector<FrameData> loadFrames() const override;
};

} // namespace quorvane
