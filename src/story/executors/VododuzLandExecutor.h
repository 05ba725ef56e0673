#pragma once
// The "VododuzLand" frame: the story row is swapped for a row with a hole
// (tag 100) and the piece that fills it (tag 101, shown with "showFiller"),
// ready to break away. It never reports an end. Owned by the story scene
// for its frame; the pieces belong to the scene.
#include "story/executors/BaseExecutor.h"

namespace quorvane {

class VododuzLandExecutor : public BaseExecutor {
public:
    static constexpr const char* RowWithHoleImage =
        "Assets/image/quorvane/monster/land/Row1-with-hole/Row1-with-hole.webp";
    static constexpr const char* MiddlePieceImage =
        "Assets/image/quorvane/monster/land/Row1-with-hole/Row1-middle.webp";
    static constexpr const char* ShowFillerKey = "showFiller";
    static constexpr int LandZ = 1;
    static constexpr std::int64_t RowWithHoleTag = 100;
    static constexpr std::int64_t MiddlePieceTag = 101;

    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;
};

} // namespace quorvane
