/*
 * Turns the core's events and profiles into calls on the shared engagement and product clients.
 * Events get AppInfo's base properties with the event's own laid over them, are logged with
 * personal keys masked and go to both clients. Profiles push one property set to engagement and
 * mirror it, plus the engagement user id, to product. App names and push-token properties are
 * appended once per device, remembered by true flags in UserDefaults keyed by the name itself; the
 * token text sits in a function-local optional, filled by setPushToken or from UserDefaults.
 */
#include "analytics/Logger_Apple.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "analytics/AnalyticsConstants.h"
#include "analytics/AppInfo.h"
#include "data/util/DeviceRegionUtil.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/EngagementAnalyticsClient.h"
#include "platform/services/ProductAnalyticsClient.h"

namespace quorvane {

using namespace analytics;

namespace {
// The keys whose values name a person.
constexpr std::array<const char*, 2> kPersonalKeys{kEmailProperty, kLoginProperty};

std::optional<std::string>& pushTokenInMemory()
{
    // Empty until setPushToken or readDeviceTokenIfNeeded fills it; resetForTesting empties it.
    static std::optional<std::string> token;
    return token;
}

EngagementAnalyticsClient& engagement()
{
    return EngagementAnalyticsClient::sharedClient();
}

ProductAnalyticsClient& product()
{
    return ProductAnalyticsClient::sharedClient();
}

void storeFlag(const std::string& key)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(key, true);
    defaults.synchronize();
}
} // namespace

void Logger_Apple::initialiseServices()
{
    engagement().setCredentials(kEngagementAccountId, kEngagementToken);
    engagement().applicationDidLaunch();
    product().initializeApiKey(kProductAnalyticsKey);
}

void Logger_Apple::onRaiseEvent(const Event& event)
{
    onRaiseEvent(&event, event.getName());
}

void Logger_Apple::onRaiseEvent(const Event* event, const std::string& name)
{
    const std::map<std::string, std::string> properties = buildEventProperties(event);
    spdlog::info(kRaisingEventMessage, name, describeForLog(properties));
    engagement().track(name, properties);
    product().logEvent(name, properties);
}

std::map<std::string, std::string> Logger_Apple::buildEventProperties(const Event* event)
{
    std::map<std::string, std::string> properties = AppInfo::getInstance().getBaseEventProperties();
    if (event) {
        // operator[] overwrites, so an event key equal to a base key replaces the base value.
        for (const auto& [key, value] : event->getProperties()) {
            properties[key] = value;
        }
    }
    return properties;
}

void Logger_Apple::onRaiseEventWithName(const std::string& name)
{
    if (name != kAppLaunchedEvent) {
        engagement().track(name);
    }
    product().logEvent(name);
}

void Logger_Apple::applicationDidBecomeActive(int badgeNumber)
{
    // Zero or a negative count sends nothing; the event carries the base properties only.
    if (badgeNumber >= 1) {
        onRaiseEvent(nullptr, kNotificationBadgeEvent);
    }
}

bool Logger_Apple::personalDataAllowed()
{
    return util::isIndia();
}

void Logger_Apple::updateUserProfile(const UserProfile& profile)
{
    const std::string email = profile.getEmail();
    nlohmann::json properties = nlohmann::json::object();
    properties[kMessageByPushProperty] = true;
    const std::string engagementUserId = engagement().userId();
    if (personalDataAllowed()) {
        properties[kProfileEmailProperty] = email;
        properties[kMessageByEmailProperty] = true;
        // No address yet: the device is known by the engagement id, as
        // outside India, rather than by an empty id shared by every device.
        const bool hasAddress = !email.empty() && email != kNoEmailValue;
        product().setUserId(hasAddress ? email : engagementUserId);
    } else {
        // Outside India the address is replaced by the no-email value, e-mail messaging is off and
        // the product id is always the engagement id.
        properties[kProfileEmailProperty] = kNoEmailValue;
        properties[kMessageByEmailProperty] = false;
        product().setUserId(engagementUserId);
    }
    engagement().pushProfile(properties);

    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setString(kAnalyticsUserIdKey, engagementUserId);
    defaults.synchronize();

    // Added after pushProfile, so only the product client gets the analytics user id property.
    properties[kAnalyticsUserIdProperty] = engagementUserId;
    product().setUserProperties(properties);
}

void Logger_Apple::updateAppName(const UserProfile& profile)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const std::string appName = profile.getAppName();
    // The app name is its own flag key, so each name is appended once per device.
    if (!defaults.boolForKey(appName)) {
        engagement().addMultiValueForKey(kAppsProperty, appName);
        product().identify(ProductAnalyticsClient::Identify::append(kAppsProperty, appName));
        storeFlag(appName);
    }

    readDeviceTokenIfNeeded();
    const auto& token = pushTokenInMemory();
    // No token in memory or stored: nothing more is sent, and the next call looks again.
    if (!token) {
        return;
    }
    const std::string propertyName = pushTokenPropertyName(profile.getAppCode());
    if (!defaults.boolForKey(propertyName)) {
        engagement().addMultiValueForKey(propertyName, *token);
        product().identify(ProductAnalyticsClient::Identify::append(propertyName, *token));
        storeFlag(propertyName);
    }
}

void Logger_Apple::updateStudentsAndGrades(const UserProfile& profile)
{
    std::vector<std::string> logins;
    std::vector<std::string> grades;
    for (const StudentGrade& student : profile.getStudents()) {
        logins.push_back(student.getName());
        grades.push_back(student.getGrade());
    }
    // Logins go out only where personal data is allowed and at least one exists; otherwise the
    // engagement students property is removed and the product client is not called.
    if (personalDataAllowed() && !logins.empty()) {
        engagement().addMultiValuesForKey(kStudentsProperty, logins);
        product().identify(ProductAnalyticsClient::Identify::set(kStudentsProperty, logins));
    } else {
        engagement().removeValueForKey(kStudentsProperty);
    }
    // Grades go out in every region; an empty list leaves both clients untouched.
    if (!grades.empty()) {
        engagement().addMultiValuesForKey(kGradesProperty, grades);
        product().identify(ProductAnalyticsClient::Identify::set(kGradesProperty, grades));
    }
}

void Logger_Apple::setPushToken(const std::vector<std::uint8_t>& token)
{
    const std::string text = dataToString(token);
    // Memory and UserDefaults keep the hex text; the engagement client gets the raw bytes.
    pushTokenInMemory() = text;
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setString(kPushTokenKey, text);
    defaults.synchronize();
    engagement().setPushToken(token);
}

std::string Logger_Apple::dataToString(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    char pair[3];
    for (const std::uint8_t byte : bytes) {
        // E.g. bytes 0x0A, 0xFF give "0AFF"; pair holds the two digits and the terminator that
        // snprintf writes.
        std::snprintf(pair, sizeof pair, "%02hhX", byte);
        text += pair;
    }
    spdlog::info(kDeviceTokenMessage, text);
    return text;
}

void Logger_Apple::readDeviceTokenIfNeeded()
{
    // A token already in memory wins, so one set by setPushToken is never replaced by the stored
    // copy.
    if (pushTokenInMemory()) {
        return;
    }
    if (auto stored = UserDefaults::standardUserDefaults().stringForKey(kPushTokenKey)) {
        pushTokenInMemory() = *stored;
    }
}

std::string Logger_Apple::pushTokenPropertyName(const std::string& appCode)
{
    std::string name = appCode + kPushTokenPropertySeparator + kPushTokenKey;
    // E.g. an app code "Math Kids" becomes "Math_Kids" before the separator and key.
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

void Logger_Apple::didReceiveNotification(const std::map<std::string, std::string>& notification)
{
    engagement().handleNotification(notification);
}

void Logger_Apple::openURL(const std::string& url, const std::optional<std::string>& sourceApplication)
{
    engagement().handleOpenUrl(url, sourceApplication);
}

void Logger_Apple::resetForTesting()
{
    pushTokenInMemory().reset();
}

std::string Logger_Apple::describeForLog(const std::map<std::string, std::string>& properties)
{
    nlohmann::json shown = nlohmann::json::object();
    for (const auto& [key, value] : properties) {
        // Only the email and login keys are masked; every other value is shown as given.
        const bool personal = std::find(kPersonalKeys.begin(), kPersonalKeys.end(), key) != kPersonalKeys.end();
        shown[key] = personal ? kMaskedValue : value;
    }
    // Compact text; invalid UTF-8 is replaced instead of making dump throw.
    return shown.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace quorvane
