/*
 * Keeps one map from power class name to factory function in a single function-local instance;
 * create calls the factory anew on each request.
 */
#include "characters/powers/PowerFactory.h"

#include <spdlog/spdlog.h>

#include "characters/events/EventHandler.h"

namespace quorvane {

PowerFactory& PowerFactory::getSharedInstance()
{
    static PowerFactory instance;
    return instance;
}

void PowerFactory::registerPower(const std::string& powerClass, Factory factory)
{
    // Registering a name again replaces the earlier factory.
    factories[powerClass] = std::move(factory);
}

bool PowerFactory::hasPower(const std::string& powerClass) const
{
    return factories.count(powerClass) > 0;
}

std::shared_ptr<EventHandler> PowerFactory::create(const std::string& powerClass) const
{
    const auto found = factories.find(powerClass);
    // An empty factory counts as missing: the name is logged and nullptr is returned.
    if (found == factories.end() || !found->second) {
        spdlog::error("No power class named {}", powerClass);
        return nullptr;
    }
    return found->second();
}

} // namespace quorvane
