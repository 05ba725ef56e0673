#pragma once
// The "PlayAnimation" frame: starts (optionally looped) or, with "Stop",
// stops one named skeleton animation of a character. It never reports its
// end, so its frames never hold the story. Owned by the story scene.
#include "story/executors/BaseExecutor.h"

namespace quorvane {

class PlayAnimationExecutor : public BaseExecutor {
public:
    static constexpr const char* StopCommand = "Stop";

    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;
    bool reportsEnd() const override { return false; }
};

} // namespace quorvane
