#pragma once
// The "TimeDelay" frame: waits "inSeconds" of running director time (an
// engine delay on the frame's character or prop, else on the scene), so a
// pause holds it, then reports the end. Owned by the story scene for its
// frame; the delay holds it weakly.
#include "story/executors/BaseExecutor.h"

namespace quorvane {

class Node;

class TimeDelayExecutor : public BaseExecutor {
public:
    static constexpr double FinishNowSeconds = 1.0;

    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;
    void finishNow() override;
    bool reportsEnd() const override { return true; }

private:
    void runDelay(Node& node, double seconds);
};

} // namespace quorvane
