#include "analytics/Listener.h"

#include <memory>

#include "analytics/Listener_Apple.h"

namespace quorvane::analytics {

namespace {
std::unique_ptr<Listener>& instanceSlot()
{
    static std::unique_ptr<Listener> instance;
    return instance;
}

struct MadeListener : Listener {};
} // namespace

Listener::Listener()
{
    Listener_Apple::getInstance();
}

Listener& Listener::getInstance()
{
    auto& instance = instanceSlot();
    if (!instance) {
        instance = std::make_unique<MadeListener>();
    }
    return *instance;
}

void Listener::destroyInstance()
{
    Listener_Apple::getInstance().stop();
    instanceSlot().reset();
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
