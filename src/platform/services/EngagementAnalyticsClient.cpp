/*
 * Wraps the engagement analytics calls as entries written through a ServiceRecorder: each public
 * method forwards its arguments under an event name. The shared client lives in a function-local
 * pointer and is rebuilt when the default recorder folder changes. userId is the one method with
 * its own state. It reads a hex id from a file beside the recorder's log, or makes and writes a
 * new one, and caches it for the client's life.
 */
#include "platform/services/EngagementAnalyticsClient.h"

#include <algorithm>
#include <random>

#include <spdlog/spdlog.h>

#include "platform/foundation/FileLocations.h"

namespace quorvane {

namespace {
constexpr int kUserIdBytes = 16;
// An id as made below and its line break; a longer file is not an id.
constexpr std::uintmax_t kMaxUserIdFileBytes = 128;

// An id is exactly 32 lowercase hex digits, two per byte. An uppercase or shorter value is
// rejected and replaced.
bool isWellFormedId(const std::string& id)
{
    return id.size() == 2 * kUserIdBytes
        && std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::unique_ptr<EngagementAnalyticsClient>& sharedEngagementClient()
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
        // Each byte becomes two digits, high nibble first: 0xA7 gives "a7".
        const int value = byte(device);
        id += kDigits[value >> 4];
        id += kDigits[value & 0xF];
    }
    return id;
}
} // namespace

EngagementAnalyticsClient& EngagementAnalyticsClient::sharedClient()
{
    auto& client = sharedEngagementClient();
    // A new documents folder (another data folder, a test's own) gets a client of its own.
    if (!client || client->recorder->getFilePath().parent_path() != ServiceRecorder::defaultFolder()) {
        // Assigning destroys the previous client, along with its recorder and its cached id. The
        // next userId call then reads the file in the new folder.
        client = std::make_unique<EngagementAnalyticsClient>(std::make_shared<ServiceRecorder>(kServiceName));
    }
    return *client;
}

void EngagementAnalyticsClient::resetSharedClientForTesting()
{
    // The next sharedClient call builds a fresh client.
    sharedEngagementClient().reset();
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
    // The id file is the log's path with its extension replaced by kUserIdFileSuffix, so it sits
    // in the same folder.
    std::filesystem::path file = recorder->getFilePath();
    file.replace_extension(kUserIdFileSuffix);
    const auto read = FileLocations::readFileUpTo(file, kMaxUserIdFileBytes);
    // Only the first line counts. With no line break, find gives npos and the whole read is taken.
    // A 33-byte file of 32 digits and a line feed yields the 32 digits.
    std::string id = read.bytes.substr(0, read.bytes.find('\n'));
    if (!isWellFormedId(id)) {
        // Whatever the file held stays out of every log: it is not ours.
        if (read.status != FileLocations::ReadStatus::Missing) {
            spdlog::warn("The engagement user id file {} {}; a new id is made", file.string(),
                         read.status == FileLocations::ReadStatus::Read ? "holds no id of ours"
                                                                        : read.reason(kMaxUserIdFileBytes));
        }
        id = randomHexId();
        // Replaces a FIFO or a link too; over a folder it fails, logged,
        // and the id serves this run alone.
        FileLocations::writeFileAtomically(file, id + '\n', FileLocations::Holds::Replaceable);
    }
    // Cached even when the write failed, so every call during this client's life returns the same
    // id.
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
    // An absent source application is recorded as JSON null, so the key is always present in this
    // entry.
    recorder->record(
        "handleOpenUrl",
        {{"url", url}, {"sourceApplication", sourceApplication ? nlohmann::json(*sourceApplication) : nullptr}});
}

} // namespace quorvane
