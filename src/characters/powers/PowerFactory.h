#pragma once
// Powers by class name: a character adds a power by naming its class, and
// the factory registered for that name makes a fresh one. Filled at start-up
// (CharactersRegistration::registerAll); main thread only.
#include <functional>
#include <memory>

#include "platform/foundation/Registry.h"

namespace quorvane {

class EventHandler;

class PowerFactory {
public:
    using Factory = std::function<std::shared_ptr<EventHandler>()>;

    // registry.create(name) makes a new power; nullptr (logged) for a name
    // nobody added.
    static inline Registry<Factory> registry{"power"};
};

} // namespace quorvane
