#include "platform/services/RealtimeDatabaseClient.h"

#include <random>

namespace quorvane {

namespace {
// A user id in the service's form: 28 letters and digits.
std::string newUserId()
{
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr int kLength = 28;
    std::random_device device;
    std::mt19937 generator(device());
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof alphabet) - 2);
    std::string id;
    for (int i = 0; i < kLength; ++i) {
        id.push_back(alphabet[pick(generator)]);
    }
    return id;
}
} // namespace

RealtimeDatabaseClient::RealtimeDatabaseClient(std::shared_ptr<ServiceRecorder> serviceRecorder)
    : recorder(std::move(serviceRecorder))
{}

void RealtimeDatabaseClient::createApp(const std::string& appName)
{
    recorder->record("createApp", {{"app", appName}});
}

std::string RealtimeDatabaseClient::signInAnonymously()
{
    std::string id;
    {
        std::lock_guard lock(mutex);
        if (!userId) {
            userId = newUserId();
        }
        id = *userId;
    }
    recorder->record("signInAnonymously", {{"userId", id}});
    return id;
}

void RealtimeDatabaseClient::setPersistenceEnabled(bool enabled)
{
    recorder->record("persistence", {{"enabled", enabled}});
}

void RealtimeDatabaseClient::setValue(const std::string& path, const nlohmann::json& value)
{
    recorder->record("setValue", {{"path", path}, {"value", value}});
}

std::optional<std::string> RealtimeDatabaseClient::getUserId() const
{
    std::lock_guard lock(mutex);
    return userId;
}

} // namespace quorvane
