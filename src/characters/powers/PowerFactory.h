#pragma once
// Powers by class name: a character adds a power by naming its class, and
// the factory registered for that name makes a fresh one. Filled at start-up
// (registerCharacters); one shared instance, main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace quorvane {

class EventHandler;

class PowerFactory {
public:
    using Factory = std::function<std::shared_ptr<EventHandler>()>;

    static PowerFactory& getSharedInstance();

    // Replaces an earlier factory of the same name.
    void registerPower(const std::string& powerClass, Factory factory);
    bool hasPower(const std::string& powerClass) const;
    // A new power; nullptr (logged) for a name nobody registered.
    std::shared_ptr<EventHandler> create(const std::string& powerClass) const;
    // Tests.
    void removeAllPowers() { factories.clear(); }

private:
    std::map<std::string, Factory> factories;
};

} // namespace quorvane
