/*
 * Keeps one process-wide table of screen factories by name: registering adds a factory, listing
 * returns the names, and creating a screen runs the named factory.
 */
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
    factories.add(name, std::move(factory));
}

bool ScreenRegistry::hasScreen(const std::string& name) const
{
    return factories.contains(name);
}

std::shared_ptr<SceneNode> ScreenRegistry::createScreen(const std::string& name) const
{
    const Factory* factory = factories.find(name);
    // An unknown name yields nullptr instead of a scene.
    return factory != nullptr ? (*factory)() : nullptr;
}

std::vector<std::string> ScreenRegistry::getScreenNames() const
{
    return factories.names();
}

} // namespace quorvane
