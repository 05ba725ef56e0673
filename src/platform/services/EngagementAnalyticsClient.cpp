#include "platform/services/EngagementAnalyticsClient.h"

#include <fstream>
#include <random>

namespace quorvane {

namespace {
constexpr int kUserIdBytes = 16;

std::unique_ptr<EngagementAnalyticsClient>& sharedSlot()
{
    static std::unique_ptr<EngagementAnalyticsClient> client;
    return client;
}

std::string randomHexId()
{
    std::random_device device;
    std::uniform_int_distribution<int> byte(0, 255);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < kUserIdBytes; ++i) {
        const int value = byte(device);
        id += kDigits[value >> 4];
        id += kDigits[value & 0xF];
    }
    return id;
}
} // namespace

EngagementAnalyticsClient& EngagementAnalyticsClient::sharedClient()
{
    auto& client = sharedSlot();
    // A new documents folder (another data folder, a test's own) gets a client of its own.
    if (!client || client->recorder->getFilePath().parent_path() != ServiceRecorder::defaultFolder()) {
        client = std::make_unique<EngagementAnalyticsClient>(std::make_shared<ServiceRecorder>(kServiceName));
    }
    return *client;
}

void EngagementAnalyticsClient::resetSharedClientForTesting()
{
    sharedSlot().reset();
}

EngagementAnalyticsClient::EngagementAnalyticsClient(std::shared_ptr<ServiceRecorder> serviceRecorder)
    : recorder(std::move(serviceRecorder))
{}

void EngagementAnalyticsClient::setCredentials(const std::string& accountId, const std::string& accountToken)
{
    recorder->record("setCredentials", {{"accountId", accountId}, {"accountToken", accountToken}});
}

void EngagementAnalyticsClient::applicationDidLaunch()
{
    recorder->record("applicationDidLaunch");
}

void EngagementAnalyticsClient::track(const std::string& eventName)
{
    recorder->record("track", {{"name", eventName}});
}

void EngagementAnalyticsClient::track(const std::string& eventName,
                                      const std::map<std::string, std::string>& properties)
{
    recorder->record("track", {{"name", eventName}, {"properties", properties}});
}

void EngagementAnalyticsClient::pushProfile(const nlohmann::json& properties)
{
    recorder->record("pushProfile", {{"properties", properties}});
}

std::string EngagementAnalyticsClient::userId()
{
    if (cachedUserId) {
        return *cachedUserId;
    }
    std::filesystem::path file = recorder->getFilePath();
    file.replace_extension(kUserIdFileSuffix);
    std::string id;
    if (std::ifstream in(file); in) {
        std::getline(in, id);
    }
    if (id.empty()) {
        id = randomHexId();
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        std::ofstream(file) << id << '\n';
    }
    cachedUserId = id;
    return id;
}

void EngagementAnalyticsClient::addMultiValueForKey(const std::string& property, const std::string& value)
{
    recorder->record("addMultiValue", {{"property", property}, {"value", value}});
}

void EngagementAnalyticsClient::addMultiValuesForKey(const std::string& property,
                                                     const std::vector<std::string>& values)
{
    recorder->record("addMultiValues", {{"property", property}, {"values", values}});
}

void EngagementAnalyticsClient::removeValueForKey(const std::string& property)
{
    recorder->record("removeValue", {{"property", property}});
}

void EngagementAnalyticsClient::setPushToken(const std::vector<std::uint8_t>& token)
{
    recorder->record("setPushToken", {{"bytes", token}});
}

void EngagementAnalyticsClient::handleNotification(const std::map<std::string, std::string>& notification)
{
    recorder->record("handleNotification", {{"notification", notification}});
}

void EngagementAnalyticsClient::handleOpenUrl(const std::string& url,
                                              const std::optional<std::string>& sourceApplication)
{
    recorder->record(
        "handleOpenUrl",
        {{"url", url}, {"sourceApplication", sourceApplication ? nlohmann::json(*sourceApplication) : nullptr}});
}

} // namespace quorvane
