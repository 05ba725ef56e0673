/*
 * Builds the shared settings through ServerSettingsFactory on first use and gives the base class's
 * offline behaviour: a refresh completes at once and the two logging hooks do nothing.
 */
#include "data/settings/ServerSettings.h"

#include "data/services/ParentalGateFactory.h"
#include "data/settings/ServerSettingsFactory.h"

namespace quorvane {

namespace {
std::unique_ptr<ServerSettings>& sharedSettings()
{
    static std::unique_ptr<ServerSettings> settings;
    return settings;
}
} // namespace

ServerSettings& ServerSettings::sharedInstance()
{
    auto& settings = sharedSettings();
    if (!settings) {
        settings = ServerSettingsFactory::createServerSettingsInstance();
    }
    return *settings;
}

void ServerSettings::resetSharedInstanceForTesting()
{
    sharedSettings().reset();
}

// The completion runs before this returns, on the caller's thread; an empty function is skipped.
void ServerSettings::onSettingsRefreshed(const std::function<void()>& completion)
{
    if (completion) {
        completion();
    }
}

void ServerSettings::logMoveToStage(const std::string&, const std::map<std::string, std::string>&)
{}

void ServerSettings::logAnalyticsEvent(const std::string&)
{}

std::shared_ptr<ParentalGate> ServerSettings::buildDefaultParentalGate() const
{
    return ParentalGateFactory::create();
}

} // namespace quorvane
