/*
 * Turns each attribution call into one line of the service log, its arguments as named fields. The
 * initialize flag is the only state: it gates measureSession alone, while the other calls record
 * whatever state the client is in.
 */
#include "platform/services/InstallAttribution.h"

#include <spdlog/spdlog.h>

namespace quorvane {

InstallAttribution::InstallAttribution(std::shared_ptr<ServiceRecorder> serviceRecorder)
    : recorder(std::move(serviceRecorder))
{}

void InstallAttribution::initialize(const std::string& advertiserId, const std::string& conversionKey)
{
    initialized = true;
    recorder->record("initialize", {{"advertiserId", advertiserId}, {"conversionKey", conversionKey}});
}

void InstallAttribution::setAdvertisingIdentifier(const std::string& identifier, bool trackingEnabled)
{
    recorder->record("advertisingIdentifier", {{"identifier", identifier}, {"trackingEnabled", trackingEnabled}});
}

void InstallAttribution::measureSession()
{
    // The flag is never cleared, so after one initialize every later session is recorded; one
    // before it only reaches the log as a warning.
    if (!initialized) {
        spdlog::warn("Install attribution: a session before initialisation is not measured");
        return;
    }
    recorder->record("measureSession");
}

void InstallAttribution::applicationDidOpenURL(const std::string& url, const std::string& sourceApplication)
{
    recorder->record("openURL", {{"url", url}, {"sourceApplication", sourceApplication}});
}

} // namespace quorvane
