#pragma once
// Hides (command "Hide") or shows the equations on the board's candies, at
// once. Made by the tip runner.
#include "story/tips/BaseTipExecutor.h"

namespace quorvane {

class CandyEquationsExecutor : public BaseTipExecutor {
public:
    void executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                    const Parameters& gameParameters, const TipStudent& student) override;
};

} // namespace quorvane
