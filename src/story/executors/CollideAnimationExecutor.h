#pragma once
// The "CollideAnimation" frame: the character hops into the shield (the
// scene's character "Shield"), which glows, and dips back, in 0.5 s.
// Owned by the story scene for its frame; its action keeps it alive.
#include "story/executors/BaseScriptedExecutor.h"

namespace quorvane {

class CollideAnimationExecutor : public BaseScriptedExecutor {
public:
    static constexpr const char* ShieldName = "Shield";
    static constexpr const char* GlowAnimation = "glow";
    static constexpr int CollideZ = 101;
    static constexpr double HopSeconds = 0.25;
    static constexpr double HopWidth = 35.0;
    static constexpr double HopHeight = 25.0;

    std::shared_ptr<SceneData> executeFor(const std::shared_ptr<StoryScene>& scene, const FrameData& frameData,
                                          std::shared_ptr<SceneData> sceneData) override;

    // The shield plays its glow once.
    static void showImpact(const std::shared_ptr<Character>& shield);
};

} // namespace quorvane
