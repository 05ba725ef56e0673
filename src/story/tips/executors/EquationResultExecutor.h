#pragma once
// Hides (command "Hide") or shows the prompt, at once. Made by the tip runner.
#include "story/tips/BaseTipExecutor.h"

namespace quorvane {

class EquationResultExecutor : public BaseTipExecutor {
public:
    void executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                    const Parameters& gameParameters, const TipStudent& student) override;
};

} // namespace quorvane
