/*
 * Holds one Listener in a function-local slot, built on the first getInstance and emptied by
 * destroyInstance; every method forwards to the Listener_Apple singleton, which construction
 * already creates.
 */
#include "analytics/Listener.h"

#include <memory>

#include "analytics/Listener_Apple.h"

namespace quorvane::analytics {

namespace {
std::unique_ptr<Listener>& listenerSlot()
{
    static std::unique_ptr<Listener> instance;
    return instance;
}

// Derived so make_unique can reach the protected constructor.
struct MadeListener : Listener {};
} // namespace

Listener::Listener()
{
    Listener_Apple::getInstance();
}

Listener& Listener::getInstance()
{
    auto& instance = listenerSlot();
    if (!instance) {
        instance = std::make_unique<MadeListener>();
    }
    return *instance;
}

void Listener::destroyInstance()
{
    Listener_Apple::getInstance().stop();
    listenerSlot().reset();
}

void Listener::start()
{
    Listener_Apple::getInstance().start();
}

bool Listener::hasPlatformListener() const
{
    return true;
}

} // namespace quorvane::analytics
