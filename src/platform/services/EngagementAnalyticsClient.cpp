#include "platform/services/EngagementAnalyticsClient.h"

namespace quorvane {

EngagementAnalyticsClient::EngagementAnalyticsClient(std::shared_ptr<ServiceRecorder> serviceRecorder)
    : recorder(std::move(serviceRecorder))
{}

void EngagementAnalyticsClient::initialize(const std::string& accountId, const std::string& accountToken)
{
    recorder->record("initialize", {{"accountId", accountId}, {"accountToken", accountToken}});
}

void EngagementAnalyticsClient::track(const std::string& eventName,
                                      const std::map<std::string, std::string>& properties)
{
    recorder->record("track", {{"name", eventName}, {"properties", properties}});
}

void EngagementAnalyticsClient::updateProfile(const nlohmann::json& properties)
{
    recorder->record("profile", {{"properties", properties}});
}

void EngagementAnalyticsClient::setPushToken(const std::string& hexToken)
{
    recorder->record("pushToken", {{"token", hexToken}});
}

} // namespace quorvane
