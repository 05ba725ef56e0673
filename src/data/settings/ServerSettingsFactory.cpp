/*
 * Asks the installed creator for the settings; with no creator, or a null result, it makes the
 * offline base class.
 */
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

} // namespace quorvane
