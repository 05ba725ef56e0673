#pragma once
// Makes the shared remote-settings object. The analytics folder registers
// the container-backed class at start-up; until one is registered the
// factory makes the offline ServerSettings.
#include <functional>
#include <memory>

#include "data/settings/ServerSettings.h"
#include "platform/foundation/ServiceSlot.h"

namespace quorvane {

class ServerSettingsFactory {
public:
    using Creator = std::function<std::unique_ptr<ServerSettings>()>;

    // The analytics folder's class; installing an empty creator restores the
    // offline class.
    static inline ServiceSlot<Creator> slot;

    // The installed class, else the offline ServerSettings.
    static std::unique_ptr<ServerSettings> createServerSettingsInstance();
};

} // namespace quorvane
