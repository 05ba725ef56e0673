#pragma once
// The install-attribution client: tells the attribution service of the
// install, each session and the addresses the game was opened with.
// Recording stand-in: the "install-attribution" service log. Main thread.
#include <memory>
#include <string>

#include "platform/services/ServiceRecorder.h"

namespace quorvane {

class InstallAttribution {
public:
    static constexpr const char* kServiceName = "install-attribution";

    explicit InstallAttribution(std::shared_ptr<ServiceRecorder> recorder);

    void initialize(const std::string& advertiserId, const std::string& conversionKey);
    void setAdvertisingIdentifier(const std::string& identifier, bool trackingEnabled);
    // One session of the game (it became active).
    void measureSession();
    void applicationDidOpenURL(const std::string& url, const std::string& sourceApplication);

    bool isInitialized() const { return initialized; }

private:
    std::shared_ptr<ServiceRecorder> recorder;
    bool initialized = false;
};

} // namespace quorvane
