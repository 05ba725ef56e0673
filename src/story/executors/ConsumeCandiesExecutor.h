#pragma once
// The "ConsumeCandies" frame: empties the logged-in learner's candy jar
// (the stored total becomes 0). Ends at once.
#include "story/executors/BaseExecutor.h"

namespace quorvane {

class ConsumeCandiesExecutor : public BaseExecutor {
public:
    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;
};

} // namespace quorvane
