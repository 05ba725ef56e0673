#pragma once
// The "PlaySound" frame: the scene plays the frame's sound file. Ends at once.
#include "story/executors/BaseExecutor.h"

namespace quorvane {

class PlaySoundExecutor : public BaseExecutor {
public:
    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;
};

} // namespace quorvane
