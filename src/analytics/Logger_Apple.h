#pragma once
// The platform side of the analytics sink: turns the core's events and user
// profiles into calls on the engagement and product analytics clients, and
// keeps the push token (in memory, mirrored under "dt"). The address and
// the learners' logins reach the profile only in India (by the time zone);
// events carry what their producers put in, but the log line masks
// addresses and logins. Class operations only; main thread.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analytics/Event.h"
#include "analytics/UserProfile.h"

namespace quorvane {

class Logger_Apple {
public:
    static constexpr const char* kEngagementAccountId = "TQ8-PB2-LM7N";
    static constexpr const char* kEngagementToken = "817-296";
    static constexpr const char* kProductAnalyticsKey = "c3a9d0e2b7f64a18e5d2c9b0a7f3e6d1";
    static constexpr const char* kRaisingEventMessage = "Raising Event: {} With Properties: {}";
    static constexpr const char* kDeviceTokenMessage = "The device token: {}";
    // What the log shows instead of an address or a login.
    static constexpr const char* kMaskedValue = "***";

    // Credentials of both services and the engagement service's launch notice.
    static void initialiseServices();

    static void onRaiseEvent(const analytics::Event& event);
    // With no event the properties are the base ones only.
    static void onRaiseEvent(const analytics::Event* event, const std::string& name);
    // Base properties, then the event's (which win).
    static std::map<std::string, std::string> buildEventProperties(const analytics::Event* event);
    // Without properties; "App Launched" goes to the product service only.
    static void onRaiseEventWithName(const std::string& name);
    // "NotificationBadge" when the badge number is 1 or more.
    static void applicationDidBecomeActive(int badgeNumber);

    static void updateUserProfile(const analytics::UserProfile& profile);
    // The app name and the push token, each once per device.
    static void updateAppName(const analytics::UserProfile& profile);
    static void updateStudentsAndGrades(const analytics::UserProfile& profile);

    static void setPushToken(const std::vector<std::uint8_t>& token);
    // Two upper-case hexadecimal digits a byte.
    static std::string dataToString(const std::vector<std::uint8_t>& bytes);
    static void readDeviceTokenIfNeeded();
    // The push-token property name: the app code, "_" and "dt", blanks as "_".
    static std::string pushTokenPropertyName(const std::string& appCode);

    static void didReceiveNotification(const std::map<std::string, std::string>& notification);
    static void openURL(const std::string& url, const std::optional<std::string>& sourceApplication = std::nullopt);

    // Forgets the token in memory, as a new process would (tests).
    static void resetForTesting();

private:
    // The properties as the log may show them.
    static std::string describeForLog(const std::map<std::string, std::string>& properties);
    static bool personalDataAllowed();
};

} // namespace quorvane
