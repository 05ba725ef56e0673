/*
 * Forwards board requests to the installed board factory, logging and returning nullptr while the
 * slot is empty, and clears both the registry and the slot for tests.
 */
#include "story/SceneClassRegistry.h"

#include <spdlog/spdlog.h>

#include "platform/engine/SceneNode.h"

namespace quorvane {

std::shared_ptr<SceneNode> SceneClassRegistry::createBoardScene(const std::string& sceneName, int mode,
                                                                bool withInstructions)
{
    if (!boardScene) {
        spdlog::error("No board scene is installed to show {} in mode {}", sceneName, mode);
        return nullptr;
    }
    return boardScene(sceneName, mode, withInstructions);
}

void SceneClassRegistry::removeAll()
{
    registry.clear();
    boardScene.reset();
}

} // namespace quorvane
