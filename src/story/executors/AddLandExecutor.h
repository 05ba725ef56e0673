#pragma once
// The "AddLand" frame: one more land strip on the story land at the
// frame's row (cut to a whole number), inverted or not. Ends at once.
#include "story/executors/BaseExecutor.h"

namespace quorvane {

class AddLandExecutor : public BaseExecutor {
public:
    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;
};

} // namespace quorvane
