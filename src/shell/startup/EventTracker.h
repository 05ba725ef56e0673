#pragma once
// The analytics facade: the one entry through which the game starts its
// outside services at launch (crash reports, web analytics with two
// trackers, the analytics pipeline, install attribution, the ad-conversion
// ping, the remote settings, reachability, the rating run counter and the
// realtime database) and reports screens and events afterwards. It keeps
// the last known reachability and is the data folder's AnalyticsSink. One
// shared instance, made on first use and kept for the process; main thread
// unless said otherwise.
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/services/AnalyticsSink.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/RealtimeDatabaseClient.h"

namespace spdlog::sinks {
class sink;
} // namespace spdlog::sinks

namespace quorvane {

class AdConversionPing;
class CrashReporter;
class InstallAttribution;
class WebAnalyticsService;
class WebAnalyticsTracker;

class EventTracker : public AnalyticsSink, public std::enable_shared_from_this<EventTracker> {
public:
    // The two web-analytics trackers and the product they report.
    static constexpr const char* kAppTrackerName = "Numblewick";
    static constexpr const char* kSuiteTrackerName = "Numblewick - All";
    static constexpr const char* kProductName = "Numblewick";
    // Accounts and identities of this deployment.
    static constexpr const char* kAppTrackingId = "UA-48213790-1";
    static constexpr const char* kSuiteTrackingId = "UA-48213790-2";
    static constexpr const char* kSuiteName = "Quorvane Learning Suite";
    static constexpr const char* kSuiteStoreId = "1000000001";
    static constexpr const char* kSuiteIdentifier = "com.quorvane.suite";
    static constexpr const char* kSuiteAppVersion = "9";
    static constexpr const char* kAnonymizeIp = "true";
    static constexpr double kDispatchIntervalSeconds = 20.0;
    static constexpr const char* kAttributionAdvertiserId = "100001";
    static constexpr const char* kAttributionConversionKey = "4f1c2a9e8b7d6c5a3e2f1d0c9b8a7f6e";
    static constexpr const char* kConversionId = "100000001";
    static constexpr const char* kConversionLabel = "QuorvaneInstallPing";
    static constexpr const char* kConversionValue = "20.00";
    static constexpr const char* kCrashReportingKit = "crash reporting";
    static constexpr const char* kRealtimeDatabaseApp = RealtimeDatabaseClient::kDefaultAppName;
    // This platform has no advertising identifier: the all-zero one, with
    // tracking off, as a phone answers when ad tracking is limited.
    static constexpr const char* kNoAdvertisingIdentifier = "00000000-0000-0000-0000-000000000000";
    // User defaults.
    static constexpr const char* kAllowTrackingKey = "allowTracking";
    static constexpr const char* kVendorIdentifierKey = "identifierForVendor";
    static constexpr int kEmailDigestDimension = 1;
    static constexpr const char* kReachableMessage = "##############NETWORK REACHABLE NOW################";
    static constexpr const char* kPendingSubscriptionsMessage = "Network available doing the pending subscriptions!";

    static EventTracker& defaultTracker();
    // Stops the shared tracker's services and forgets it (tests).
    static void resetDefaultTrackerForTesting();

    EventTracker();
    ~EventTracker() override;
    EventTracker(const EventTracker&) = delete;
    EventTracker& operator=(const EventTracker&) = delete;

    // Starts the outside services, once (configureSDKs).
    void startTracking();
    bool isStarted() const { return started; }

    // A screen view on both trackers, then the remote-settings screen hook.
    void logMoveToStage(const std::string& stage, const std::optional<std::string>& info = std::nullopt,
                        const std::map<std::string, std::string>& parameters = {});
    // An event on both trackers, then (unless the action is one of the
    // unforwarded ones) the remote-settings event hook.
    void logAnalyticsEventWithCategory(const std::string& category, const std::optional<std::string>& action,
                                       const std::optional<std::string>& label) override;
    // The app became active: the attribution service measures a session.
    void onBecomeActive();
    // The game was opened with an address.
    void openURL(const std::string& url, const std::string& sourceApplication, const std::string& annotation);
    void applicationWillEnterForeground() {}
    void setDeviceToken(const std::vector<std::uint8_t>& token);
    bool isReachable() const override { return reachable.load(); }
    void setIsReachable(bool value) { reachable.store(value); }
    // Sets the digest of the parent's address as a custom dimension.
    void onUserIdentifiedByEmail(const Notification& notification);

    // The screen names a stage gets on the two trackers.
    static std::string appScreenName(const std::string& stage, const std::optional<std::string>& info);
    static std::string suiteScreenName(const std::string& stage, const std::optional<std::string>& info);
    // The name of an event for the remote-settings hook; none for the
    // actions that are not forwarded.
    static std::optional<std::string> remoteEventName(const std::string& category,
                                                      const std::optional<std::string>& action,
                                                      const std::optional<std::string>& label);

    // What startTracking made (null before).
    std::shared_ptr<WebAnalyticsService> getWebAnalytics() const { return webAnalytics; }
    std::shared_ptr<WebAnalyticsTracker> getAppTracker() const { return appTracker; }
    std::shared_ptr<WebAnalyticsTracker> getSuiteTracker() const { return suiteTracker; }
    std::shared_ptr<CrashReporter> getCrashReporter() const { return crashReporter; }
    std::shared_ptr<InstallAttribution> getInstallAttribution() const { return attribution; }
    std::shared_ptr<RealtimeDatabaseClient> getRealtimeDatabase() const { return realtimeDatabase; }
    // Waits for the realtime database's start (tests, shutdown).
    void waitForBackgroundStart();

private:
    void configureSDKs();
    void addCrashReportLog();
    void startWebAnalytics();
    void startAnalyticsCore();
    void startCrashReporting();
    void startInstallAttribution();
    void sendConversionPing();
    void startRemoteSettings();
    void startReachability();
    void incrementRatingRunCount();
    void startRealtimeDatabase();
    void onReachabilityChanged(bool isNowReachable);
    static std::string vendorIdentifier();

    std::shared_ptr<WebAnalyticsService> webAnalytics;
    std::shared_ptr<WebAnalyticsTracker> appTracker;
    std::shared_ptr<WebAnalyticsTracker> suiteTracker;
    std::shared_ptr<CrashReporter> crashReporter;
    std::shared_ptr<spdlog::sinks::sink> crashReportSink;
    std::shared_ptr<InstallAttribution> attribution;
    std::shared_ptr<AdConversionPing> conversionPing;
    std::shared_ptr<RealtimeDatabaseClient> realtimeDatabase;
    std::thread backgroundStart;
    std::optional<NotificationCenter::ObserverToken> userIdentifiedObserver;
    std::atomic<bool> reachable{false};
    bool started = false;
};

} // namespace quorvane
