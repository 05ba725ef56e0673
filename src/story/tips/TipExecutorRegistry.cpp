/*
 * Keeps one factory per tip type name and makes a new tip executor on request; the single shared
 * instance is built on first use and lasts for the program.
 */
#include "story/tips/TipExecutorRegistry.h"

#include "story/tips/TipFrameExecutor.h"

namespace quorvane {

TipExecutorRegistry& TipExecutorRegistry::getSharedInstance()
{
    static TipExecutorRegistry registry;
    return registry;
}

void TipExecutorRegistry::registerExecutor(const std::string& type, Factory factory)
{
    // A second registration under the same type replaces the first.
    factories[type] = std::move(factory);
}

std::shared_ptr<TipFrameExecutor> TipExecutorRegistry::create(const std::string& type) const
{
    const auto found = factories.find(type);
    return found == factories.end() ? nullptr : found->second();
}

std::vector<std::string> TipExecutorRegistry::registeredTypes() const
{
    std::vector<std::string> types;
    for (const auto& [type, factory] : factories) {
        types.push_back(type);
    }
    return types;
}

} // namespace quorvane
