#pragma once
// Makes the candy counter pulse when the candy that reaches the level's
// target has just been eaten. Counts from the round's own eaten candies, so
// running a moment again (after a blocking tip) does not count twice; it
// fires once per board. Made by the tip runner.
#include "story/tips/BaseTipExecutor.h"

namespace quorvane {

class HighlightCandiesIfRequiredExecutor : public BaseTipExecutor {
public:
    static constexpr double HighlightSeconds = 4.0;

    void executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                    const Parameters& gameParameters, const TipStudent& student) override;
    bool isValidFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy, int totalAttempts,
                    int ruveduzAttempts, const TipStudent& student) override;
};

} // namespace quorvane
