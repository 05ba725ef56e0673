#pragma once
// What the story scene asks of the executor of one frame: start the frame
// and hand back the scene data for the next frames, let go when the frame
// ends, hurry to the end, take a tap. The scene owns the current executor
// and drops it when its frame ends.
#include <memory>

namespace quorvane {

class FrameData;
class SceneData;
class StoryScene;

class SceneFrameExecutor {
public:
    virtual ~SceneFrameExecutor() = default;

    virtual std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                                  std::shared_ptr<SceneData> sceneData) = 0;
    virtual void onBeforeEndExecution() = 0;
    virtual void finishNow() = 0;
    virtual void onGesture(int gesture) = 0;
    // Whether the executor ever reports the end of its frame; a blocking
    // frame whose executor never does is ended at once instead of holding
    // the scene for good.
    virtual bool reportsEnd() const { return false; }
};

} // namespace quorvane
