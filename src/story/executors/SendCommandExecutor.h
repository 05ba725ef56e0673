#pragma once
// The "SendCommand" frame: runs the named command (an operation without
// arguments, CharacterCommands) on the named character. Ends at once.
#include "story/executors/BaseExecutor.h"

namespace quorvane {

class SendCommandExecutor : public BaseExecutor {
public:
    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;
};

} // namespace quorvane
