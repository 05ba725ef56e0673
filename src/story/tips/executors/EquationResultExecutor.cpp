/*
 * Sets the prompt's visibility when the tip runs: hidden for a hide command, shown otherwise.
 */
#include "story/tips/executors/EquationResultExecutor.h"

#include "characters/GameController.h"
#include "platform/engine/Node.h"
#include "story/tips/TipScene.h"

namespace quorvane {

void EquationResultExecutor::executeFor(TipScene& scene, const std::shared_ptr<const SceneStrategy>& sceneStrategy,
                                        const Parameters& gameParameters, const TipStudent& student)
{
    BaseTipExecutor::executeFor(scene, sceneStrategy, gameParameters, student);
    // The prompt is found by its tag on the board layer; a board without one is left alone.
    if (auto prompt = scene.getSceneNode().getChildByTag(GameController::PromptLabelTag)) {
        prompt->setVisible(!tipData().isHideCommandToBeExecuted());
    }
}

} // namespace quorvane
