#include "platform/services/ProductAnalyticsClient.h"

namespace quorvane {

ProductAnalyticsClient::ProductAnalyticsClient(std::shared_ptr<ServiceRecorder> serviceRecorder)
    : recorder(std::move(serviceRecorder))
{}

void ProductAnalyticsClient::initialize(const std::string& projectToken)
{
    recorder->record("initialize", {{"token", projectToken}});
}

void ProductAnalyticsClient::track(const std::string& eventName, const std::map<std::string, std::string>& properties)
{
    recorder->record("track", {{"name", eventName}, {"properties", properties}});
}

void ProductAnalyticsClient::updateProfile(const nlohmann::json& properties)
{
    recorder->record("profile", {{"properties", properties}});
}

} // namespace quorvane
