#pragma once
// The "LandFallAnimation" frame: with a thump the row with the hole and its
// middle piece (the story scene's children 100 and 101) shake, and the
// middle piece falls out of view. It never reports an end. Owned by the
// story scene for its frame.
#include "story/executors/BaseExecutor.h"

namespace quorvane {

class LandFallAnimationExecutor : public BaseExecutor {
public:
    static constexpr const char* ThumpSound = "Assets/audio/sounds/thump.mp3";
    static constexpr std::int64_t RowWithHoleTag = 100;
    static constexpr std::int64_t MiddlePieceTag = 101;
    static constexpr double ShakeSeconds = 0.1;
    static constexpr double ShakeWidth = 10.0;
    static constexpr double FallSeconds = 1.5;
    static constexpr double FallDepth = 1000.0;

    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;
};

} // namespace quorvane
