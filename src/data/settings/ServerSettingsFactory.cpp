#include "data/settings/ServerSettingsFactory.h"

namespace quorvane {

namespace {
ServerSettingsFactory::Creator& registeredCreator()
{
    static ServerSettingsFactory::Creator creator;
    return creator;
}
} // namespace

std::unique_ptr<ServerSettings> ServerSettingsFactory::createServerSettingsInstance()
{
    if (registeredCreator()) {
        if (auto settings = registeredCreator()())
            return settings;
    }
    return std::make_unique<ServerSettings>();
}

void ServerSettingsFactory::registerCreator(Creator creator)
{
    registeredCreator() = std::move(creator);
}

} // namespace quorvane
