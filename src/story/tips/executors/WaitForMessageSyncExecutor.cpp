#include "story/tips/executors/WaitForMessageSyncExecutor.h"

namespace quorvane {

void WaitForMessageSyncExecutor::executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                                            const Parameters& gameParameters, const TipStudent& student)
{
    BaseTipExecutor::executeFor(scene, sceneStrategy, gameParameters, student);
    isExecuted = false;
    // The wait itself does nothing; the board ends it.
    runAfterDuration([](BaseTipExecutor&) {});
}

} // namespace quorvane
