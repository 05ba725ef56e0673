#pragma once
// Holds the moment until the board continues the tips (the other player is
// ready). Does nothing by itself. Made by the tip runner.
#include "story/tips/BaseTipExecutor.h"

namespace quorvane {

class WaitForMessageSyncExecutor : public BaseTipExecutor {
public:
    void executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                    const Parameters& gameParameters, const TipStudent& student) override;
    void onContinueExecution() override { isExecuted = true; }
    bool isTipExecuted() const override { return isExecuted; }

private:
    bool isExecuted = false;
};

} // namespace quorvane
