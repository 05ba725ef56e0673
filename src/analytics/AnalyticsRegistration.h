#pragma once
// What the analytics folder puts in place at start-up: the container-backed
// remote settings as the class ServerSettingsFactory makes. Called once by
// GameStartup::registerAll().
namespace quorvane::analytics {

class AnalyticsRegistration {
public:
    static void registerAll();
};

} // namespace quorvane::analytics
