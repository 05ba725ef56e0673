#include "data/settings/ServerSettingsFactory.h"

namespace quorvane {

std::unique_ptr<ServerSettings> ServerSettingsFactory::createServerSettingsInstance()
{
    if (slot) {
        if (auto settings = slot()) {
            return settings;
        }
    }
    return std::make_unique<ServerSettings>();
}

void ServerSettingsFactory::registerCreator(Creator creator)
{
    slot.install(std::move(creator));
}

} // namespace quorvane
