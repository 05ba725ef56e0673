/*
 * Shows or hides the equation labels on every candy of the board as soon as the tip runs, after
 * the base executor's own run: hidden for a hide command, shown otherwise.
 */
#include "story/tips/executors/CandyEquationsExecutor.h"

#include "platform/engine/Label.h"
#include "shell/widgets/IconWithText.h"
#include "story/tips/TipScene.h"

namespace quorvane {

void CandyEquationsExecutor::executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                                        const Parameters& gameParameters, const TipStudent& student)
{
    BaseTipExecutor::executeFor(scene, sceneStrategy, gameParameters, student);
    const bool show = !tipData().isHideCommandToBeExecuted();
    for (const auto& candy : scene.floatingSprites()) {
        // Candies without a label are skipped.
        if (candy && candy->getLabel()) {
            candy->getLabel()->setVisible(show);
        }
    }
}

} // namespace quorvane
