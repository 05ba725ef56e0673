/*
 * Keeps one shared client and turns each call into one line of the product-analytics service log,
 * its arguments as named JSON fields; the recorder is the only output. The shared client is
 * rebuilt, with a fresh recorder, whenever the folder of its log file differs from the recorder's
 * current default folder, so later lines go to the new folder.
 */
#include "platform/services/ProductAnalyticsClient.h"

namespace quorvane {

namespace {
std::unique_ptr<ProductAnalyticsClient>& sharedProductClient()
{
    static std::unique_ptr<ProductAnalyticsClient> client;
    return client;
}
} // namespace

ProductAnalyticsClient::Identify ProductAnalyticsClient::Identify::append(std::string property, nlohmann::json value)
{
    return {Kind::Append, std::move(property), std::move(value)};
}

ProductAnalyticsClient::Identify ProductAnalyticsClient::Identify::set(std::string property, nlohmann::json value)
{
    return {Kind::Set, std::move(property), std::move(value)};
}

ProductAnalyticsClient& ProductAnalyticsClient::sharedClient()
{
    auto& client = sharedProductClient();
    // A new documents folder (another data folder, a test's own) gets a client of its own.
    if (!client || client->recorder->getFilePath().parent_path() != ServiceRecorder::defaultFolder()) {
        client = std::make_unique<ProductAnalyticsClient>(std::make_shared<ServiceRecorder>(kServiceName));
    }
    return *client;
}

void ProductAnalyticsClient::resetSharedClientForTesting()
{
    sharedProductClient().reset();
}

ProductAnalyticsClient::ProductAnalyticsClient(std::shared_ptr<ServiceRecorder> serviceRecorder)
    : recorder(std::move(serviceRecorder))
{}

void ProductAnalyticsClient::initializeApiKey(const std::string& apiKey)
{
    recorder->record("initializeApiKey", {{"apiKey", apiKey}});
}

void ProductAnalyticsClient::logEvent(const std::string& eventName)
{
    recorder->record("logEvent", {{"name", eventName}});
}

void ProductAnalyticsClient::logEvent(const std::string& eventName,
                                      const std::map<std::string, std::string>& properties)
{
    // The map becomes a JSON object of text values, written in the map's sorted key order.
    recorder->record("logEvent", {{"name", eventName}, {"properties", properties}});
}

void ProductAnalyticsClient::setUserId(const std::string& userId)
{
    recorder->record("setUserId", {{"userId", userId}});
}

void ProductAnalyticsClient::setUserProperties(const nlohmann::json& properties)
{
    recorder->record("setUserProperties", {{"properties", properties}});
}

void ProductAnalyticsClient::identify(const Identify& operation)
{
    // The kind is written as the text "append" or "set", with the property name and value as
    // given.
    recorder->record("identify",
                     {{"operation", operation.kind == Identify::Kind::Append ? "append" : "set"},
                      {"property", operation.property},
                      {"value", operation.value}});
}

} // namespace quorvane
