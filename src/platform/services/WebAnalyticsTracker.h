#pragma once
// One web-analytics tracker: fields that stay set and accompany every later
// hit (screen name, anonymised IP, custom dimensions, ...), screen views and
// events. Recording stand-in: each hit becomes one line of the service log
// with the tracker's name, id and fields. Made by WebAnalyticsService.
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quorvane {

class WebAnalyticsService;

class WebAnalyticsTracker {
public:
    // Field names.
    static constexpr const char* kScreenNameField = "screenName";
    static constexpr const char* kAnonymizeIpField = "anonymizeIp";
    static constexpr const char* kAppNameField = "appName";
    static constexpr const char* kAppIdField = "appId";
    static constexpr const char* kAppVersionField = "appVersion";
    static constexpr const char* kAppInstallerIdField = "appInstallerId";
    static constexpr const char* kClientIdField = "clientId";

    WebAnalyticsTracker(std::weak_ptr<WebAnalyticsService> service, std::string name, std::string trackingId);

    // The field name of custom dimension `index` ("dimension1", ...).
    static std::string customDimensionField(int index);

    void set(const std::string& field, const std::string& value);
    std::optional<std::string> get(const std::string& field) const;
    // A screen view of the current screen-name field.
    void sendScreenView();
    // An event; action, label and value may be absent.
    void sendEvent(const std::string& category, const std::optional<std::string>& action,
                   const std::optional<std::string>& label, const std::optional<long long>& value);

    const std::string& getName() const { return name; }
    const std::string& getTrackingId() const { return trackingId; }

private:
    void send(const std::string& hitType, std::map<std::string, std::string> hit);

    std::weak_ptr<WebAnalyticsService> service;
    std::string name;
    std::string trackingId;
    std::map<std::string, std::string> fields;
};

} // namespace quorvane
