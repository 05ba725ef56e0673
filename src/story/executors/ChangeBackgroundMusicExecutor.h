#pragma once
// The "ChangeBackgroundMusic" frame: the scene's music changes to the
// frame's file (faded over, not at once). Ends at once.
#include "story/executors/BaseExecutor.h"

namespace quorvane {

class ChangeBackgroundMusicExecutor : public BaseExecutor {
public:
    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;
};

} // namespace quorvane
