#pragma once
// The engagement-analytics client: named events with text properties,
// user-profile properties (single and multi-valued), the device's own user
// id, the push token, and the notifications and addresses the app is opened
// with. Recording stand-in: each call is one line of the
// "engagement-analytics" service log. One shared client, made on first use
// and again when the documents folder changes; main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/ServiceRecorder.h"

namespace quorvane {

class EngagementAnalyticsClient {
public:
    static constexpr const char* kServiceName = "engagement-analytics";
    // Beside the log: the user id this client made for the device.
    static constexpr const char* kUserIdFileSuffix = ".id";

    static EngagementAnalyticsClient& sharedClient();
    // Forgets the shared client, so the next one records in the documents
    // folder of that moment (tests).
    static void resetSharedClientForTesting();

    explicit EngagementAnalyticsClient(std::shared_ptr<ServiceRecorder> recorder);

    void setCredentials(const std::string& accountId, const std::string& accountToken);
    void applicationDidLaunch();
    void track(const std::string& eventName);
    void track(const std::string& eventName, const std::map<std::string, std::string>& properties);
    // Texts and booleans.
    void pushProfile(const nlohmann::json& properties);
    // Made once per device and kept beside the log.
    std::string userId();
    void addMultiValueForKey(const std::string& property, const std::string& value);
    void addMultiValuesForKey(const std::string& property, const std::vector<std::string>& values);
    void removeValueForKey(const std::string& property);
    void setPushToken(const std::vector<std::uint8_t>& token);
    void handleNotification(const std::map<std::string, std::string>& notification);
    void handleOpenUrl(const std::string& url, const std::optional<std::string>& sourceApplication);

private:
    std::shared_ptr<ServiceRecorder> recorder;
    std::optional<std::string> cachedUserId;
};

} // namespace quorvane
