#pragma once
// The app-usage counter in this app's own user defaults: it tells whether
// the app runs for the first time. One instance for the process, created on
// first use and never destroyed; reached through AppConfiguration.
#include <string>

namespace quorvane::configuration {

class AppService {
public:
    static AppService& getInstance();

    // True while no run has been counted.
    virtual bool isFirstLaunch();
    // Counts one run: the stored count's leading digits plus one, or 1.
    virtual void incrementAppUsage();
    virtual ~AppService() = default;

protected:
    AppService() = default;

private:
    static long long nextCount(const std::string& storedCount);
};

} // namespace quorvane::configuration
