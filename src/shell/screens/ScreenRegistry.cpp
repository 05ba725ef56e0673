#include "shell/screens/ScreenRegistry.h"

#include "platform/engine/SceneNode.h"

namespace quorvane {

ScreenRegistry& ScreenRegistry::getSharedInstance()
{
    static ScreenRegistry registry;
    return registry;
}

void ScreenRegistry::registerScreen(const std::string& name, Factory factory)
{
    factories[name] = std::move(factory);
}

bool ScreenRegistry::hasScreen(const std::string& name) const
{
    return factories.count(name) != 0;
}

std::shared_ptr<SceneNode> ScreenRegistry::createScreen(const std::string& name) const
{
    const auto found = factories.find(name);
    if (found == factories.end() || !found->second) {
        return nullptr;
    }
    return found->second();
}

std::vector<std::string> ScreenRegistry::getScreenNames() const
{
    std::vector<std::string> names;
    names.reserve(factories.size());
    for (const auto& [name, factory] : factories) {
        names.push_back(name);
    }
    return names;
}

} // namespace quorvane
