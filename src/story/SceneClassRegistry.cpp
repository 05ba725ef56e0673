#include "story/SceneClassRegistry.h"

#include <spdlog/spdlog.h>

#include "platform/engine/SceneNode.h"

namespace quorvane {

SceneClassRegistry& SceneClassRegistry::getSharedInstance()
{
    static SceneClassRegistry instance;
    return instance;
}

void SceneClassRegistry::registerSceneClass(const std::string& type, SceneFactory factory)
{
    factories[type] = std::move(factory);
}

void SceneClassRegistry::removeSceneClass(const std::string& type)
{
    factories.erase(type);
}

bool SceneClassRegistry::hasSceneClass(const std::string& type) const
{
    return factories.count(type) != 0;
}

std::shared_ptr<SceneNode> SceneClassRegistry::createScene(const std::string& type, const std::string& sceneName) const
{
    const auto found = factories.find(type);
    if (found == factories.end() || !found->second) {
        spdlog::error("No scene class {} to show {}", type, sceneName);
        return nullptr;
    }
    return found->second(sceneName);
}

std::shared_ptr<SceneNode> SceneClassRegistry::createBoardScene(const std::string& sceneName, int mode,
                                                                bool withInstructions) const
{
    if (!boardFactory) {
        spdlog::error("No board scene to show {} in mode {}", sceneName, mode);
        return nullptr;
    }
    return boardFactory(sceneName, mode, withInstructions);
}

void SceneClassRegistry::removeAll()
{
    factories.clear();
    boardFactory = nullptr;
}

} // namespace quorvane
