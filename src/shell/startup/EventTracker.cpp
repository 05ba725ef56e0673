/*
 * Runs the analytics facade as a process-wide singleton. startTracking(), once, starts crash
 * reporting with a log sink, two web-analytics trackers, the facade as the data folder's analytics
 * sink, install attribution, a conversion ping, the remote settings, reachability monitoring, the
 * rating count and, on a background thread, the realtime database. Screen changes and events go to
 * both trackers when they exist and to the remote settings in any case, with some progress actions
 * kept from the latter. Installed launch hooks replace or extend several steps. The background
 * thread is joined before the tracker is reset or destroyed.
 */
#include "shell/startup/EventTracker.h"

#include <algorithm>
#include <array>
#include <mutex>

#include <spdlog/spdlog.h>

#include "data/names/EventNames.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/Session.h"
#include "data/util/QuorvaneRandom.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/AdConversionPing.h"
#include "platform/services/CrashReportLogSink.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/InstallAttribution.h"
#include "platform/services/MD5.h"
#include "platform/services/NetworkReachabilityManager.h"
#include "platform/services/RealtimeDatabaseClient.h"
#include "platform/services/ServiceRecorder.h"
#include "platform/services/WebAnalyticsService.h"
#include "platform/services/WebAnalyticsTracker.h"
#include "shell/startup/LaunchHooks.h"

namespace quorvane {

namespace {
// Progress actions the remote settings need not hear of.
constexpr std::array<const char*, 4> kUnforwardedActions{kStartAction, kEndAction, kCompletedAction,
                                                         "AchievementUnlocked"};

// Never destroyed: the tracker lives as long as the process, and other
// shared objects it talks to may already be gone when statics are destroyed.
std::shared_ptr<EventTracker>& sharedSlot()
{
    static auto* tracker = new std::shared_ptr<EventTracker>();
    return *tracker;
}

std::shared_ptr<ServiceRecorder> recorderFor(const char* serviceName)
{
    // Each service gets its own recorder, named by the service.
    return std::make_shared<ServiceRecorder>(serviceName);
}
} // namespace

EventTracker& EventTracker::defaultTracker()
{
    // Callable from any thread; made once until a test resets it.
    static std::mutex mutex;
    // The mutex covers only the check and the creation; the returned reference is used without it.
    std::lock_guard lock(mutex);
    auto& tracker = sharedSlot();
    if (!tracker) {
        // Must be owned by a shared_ptr: configureSDKs calls shared_from_this(), which otherwise
        // throws std::bad_weak_ptr.
        tracker = std::make_shared<EventTracker>();
    }
    return *tracker;
}

void EventTracker::resetDefaultTrackerForTesting()
{
    auto& tracker = sharedSlot();
    if (!tracker) {
        return;
    }
    // Joined first, because destroying a std::thread that is still joinable calls std::terminate.
    tracker->waitForBackgroundStart();
    // Uninstalls the sink only if it is this tracker, leaving any other sink in place.
    if (AnalyticsSink* installed = &AnalyticsSink::current(); installed == tracker.get()) {
        AnalyticsSink::slot.install(nullptr);
    }
    NetworkReachabilityManager::sharedManager().stopMonitoring();
    // Clears the block so status changes no longer reach a tracker about to be released.
    NetworkReachabilityManager::sharedManager().setReachabilityStatusChangeBlock({});
    tracker.reset();
}

EventTracker::EventTracker() = default;

EventTracker::~EventTracker()
{
    // The thread must be joined before the member is destroyed, or std::terminate is called.
    waitForBackgroundStart();
    if (userIdentifiedObserver) {
        NotificationCenter::defaultCenter().removeObserver(*userIdentifiedObserver);
    }
    if (crashReportSink) {
        if (auto logger = spdlog::default_logger()) {
            auto& sinks = logger->sinks();
            // Erase-remove takes this sink out of the default logger, so log lines stop reaching
            // the crash reporter once the tracker is gone.
            sinks.erase(std::remove(sinks.begin(), sinks.end(), crashReportSink), sinks.end());
        }
    }
}

void EventTracker::startTracking()
{
    if (started) {
        spdlog::warn("The analytics facade is already started");
        return;
    }
    // Set before configuring, so a second call returns at the check above instead of starting
    // every service again.
    started = true;
    configureSDKs();
}

void EventTracker::configureSDKs()
{
    // Crash reporting is created first so the log can feed it from the start.
    crashReporter = std::make_shared<CrashReporter>(recorderFor(CrashReporter::kServiceName));
    // The sink needs crashReporter, which is created just above.
    addCrashReportLog();
    startWebAnalytics();
    // The data folder reports through this facade from now on.
    AnalyticsSink::slot.install(shared_from_this());
    startAnalyticsCore();
    startCrashReporting();
    startInstallAttribution();
    sendConversionPing();
    startRemoteSettings();
    startReachability();
    incrementRatingRunCount();
    startRealtimeDatabase();
}

void EventTracker::addCrashReportLog()
{
    auto logger = spdlog::default_logger();
    if (!logger) {
        return;
    }
    crashReportSink = std::make_shared<CrashReportLogSink>(crashReporter);
    logger->sinks().push_back(crashReportSink);
}

void EventTracker::startWebAnalytics()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Registered default: tracking is allowed until the user says otherwise.
    const bool allowTracking = !defaults.hasKey(kAllowTrackingKey) || defaults.boolForKey(kAllowTrackingKey);

    webAnalytics = WebAnalyticsService::create(recorderFor(WebAnalyticsService::kServiceName));
    webAnalytics->setOptOut(!allowTracking);
    webAnalytics->setDispatchInterval(kDispatchIntervalSeconds);
    webAnalytics->setTrackUncaughtExceptions(false);

    appTracker = webAnalytics->trackerWithName(kAppTrackerName, kAppTrackingId);
    appTracker->set(WebAnalyticsTracker::kAnonymizeIpField, kAnonymizeIp);

    suiteTracker = webAnalytics->trackerWithName(kSuiteTrackerName, kSuiteTrackingId);
    suiteTracker->set(WebAnalyticsTracker::kAppNameField, kSuiteName);
    suiteTracker->set(WebAnalyticsTracker::kAppIdField, kSuiteStoreId);
    suiteTracker->set(WebAnalyticsTracker::kAppVersionField, kSuiteAppVersion);
    suiteTracker->set(WebAnalyticsTracker::kAppInstallerIdField, kSuiteIdentifier);
    // The suite tracker's client id is the persisted vendor identifier, so it stays the same
    // across runs.
    suiteTracker->set(WebAnalyticsTracker::kClientIdField, vendorIdentifier());
    suiteTracker->set(WebAnalyticsTracker::kAnonymizeIpField, kAnonymizeIp);

    std::weak_ptr<EventTracker> weak = weak_from_this();
    // The observer token is kept so the destructor can remove it; the weak capture ignores
    // notifications once the tracker is gone.
    userIdentifiedObserver = NotificationCenter::defaultCenter().addObserver(
        kUserIdentifiedByEmailNotification, [weak](const Notification& notification) {
            if (auto self = weak.lock()) {
                self->onUserIdentifiedByEmail(notification);
            }
        });
}

void EventTracker::startAnalyticsCore()
{
    if (const auto& hook = LaunchHooks::shared().startAnalyticsCore) {
        hook();
    } else {
        spdlog::debug("No analytics pipeline is installed");
    }
}

void EventTracker::startCrashReporting()
{
    crashReporter->start({kCrashReportingKit});
}

void EventTracker::startInstallAttribution()
{
    attribution = std::make_shared<InstallAttribution>(recorderFor(InstallAttribution::kServiceName));
    attribution->initialize(kAttributionAdvertiserId, kAttributionConversionKey);
    attribution->setAdvertisingIdentifier(kNoAdvertisingIdentifier, false);
}

void EventTracker::sendConversionPing()
{
    conversionPing = std::make_shared<AdConversionPing>(recorderFor(AdConversionPing::kServiceName));
    conversionPing->report(kConversionId, kConversionLabel, kConversionValue, false);
}

void EventTracker::startRemoteSettings()
{
    ServerSettings::sharedInstance().initialize();
}

void EventTracker::startReachability()
{
    // Counted unreachable until the monitor reports otherwise.
    reachable.store(false);
    NetworkReachabilityManager& monitor = NetworkReachabilityManager::sharedManager();
    std::weak_ptr<EventTracker> weak = weak_from_this();
    monitor.setReachabilityStatusChangeBlock([weak](NetworkReachabilityStatus status) {
        if (auto self = weak.lock()) {
            self->onReachabilityChanged(isReachableStatus(status));
        }
    });
    monitor.startMonitoring();
}

void EventTracker::onReachabilityChanged(bool isNowReachable)
{
    if (!isNowReachable) {
        reachable.store(false);
        return;
    }
    spdlog::warn(kReachableMessage);
    reachable.store(true);
    // Logging and the pending-subscription hook run later on the main queue, after reachable is
    // already true.
    MainQueue::getSharedInstance().async([] {
        spdlog::warn(kPendingSubscriptionsMessage);
        if (const auto& hook = LaunchHooks::shared().subscribePendingUsers) {
            hook();
        }
    });
}

void EventTracker::incrementRatingRunCount()
{
    if (const auto& hook = LaunchHooks::shared().incrementRatingRunCount) {
        hook();
    } else {
        spdlog::debug("No rating prompt is installed");
    }
}

void EventTracker::startRealtimeDatabase()
{
    realtimeDatabase = std::make_shared<RealtimeDatabaseClient>(recorderFor(RealtimeDatabaseClient::kServiceName));
    // The cloud start-up and the remote database find it as the process's.
    RealtimeDatabaseClient::setShared(realtimeDatabase);
    // The hook is taken into a local Action and moved into the thread along with the client
    // pointer, so the thread holds its own; an installed hook replaces the default sign-in steps.
    LaunchHooks::Action hook = LaunchHooks::shared().startRealtimeDatabase.get();
    std::shared_ptr<RealtimeDatabaseClient> client = realtimeDatabase;
    // Runs on its own thread, which is joined in waitForBackgroundStart.
    backgroundStart = std::thread([hook = std::move(hook), client] {
        if (hook) {
            hook();
            return;
        }
        client->createApp(kRealtimeDatabaseApp);
        client->signInAnonymously();
        client->setPersistenceEnabled(true);
    });
}

void EventTracker::waitForBackgroundStart()
{
    if (backgroundStart.joinable()) {
        backgroundStart.join();
    }
}

std::string EventTracker::vendorIdentifier()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // A missing or empty stored value gets a fresh UUID, which is saved so later runs reuse it.
    if (auto stored = defaults.stringForKey(kVendorIdentifierKey); stored && !stored->empty()) {
        return *stored;
    }
    const std::string identifier = QuorvaneRandom::getSharedInstance().generateUUID();
    defaults.setString(kVendorIdentifierKey, identifier);
    return identifier;
}

std::string EventTracker::appScreenName(const std::string& stage, const std::optional<std::string>& info)
{
    // Stage "Home" with info "Level2" gives "Home_Level2"; without info it gives "Home".
    return info ? stage + "_" + *info : stage;
}

std::string EventTracker::suiteScreenName(const std::string& stage, const std::optional<std::string>& info)
{
    // The app name with "_" and the product name appended, e.g. "Home_Level2_" followed by
    // kProductName.
    return appScreenName(stage, info) + "_" + kProductName;
}

std::optional<std::string> EventTracker::remoteEventName(const std::string& category,
                                                         const std::optional<std::string>& action,
                                                         const std::optional<std::string>& label)
{
    // Actions in kUnforwardedActions yield no remote event at all.
    if (action
        && std::find(kUnforwardedActions.begin(), kUnforwardedActions.end(), *action) != kUnforwardedActions.end()) {
        return std::nullopt;
    }
    // Joins the present parts with underscores: category "Setup" with action "Tap" and no label
    // gives "Setup_Tap".
    std::string name = category;
    if (action) {
        name += "_" + *action;
    }
    if (label) {
        name += "_" + *label;
    }
    return name;
}

void EventTracker::logMoveToStage(const std::string& stage, const std::optional<std::string>& info,
                                  const std::map<std::string, std::string>& parameters)
{
    const std::string appName = appScreenName(stage, info);
    // The trackers exist only after startTracking; before that, only the remote settings hear of
    // the stage.
    if (appTracker && suiteTracker) {
        appTracker->set(WebAnalyticsTracker::kScreenNameField, appName);
        appTracker->sendScreenView();
        suiteTracker->set(WebAnalyticsTracker::kScreenNameField, suiteScreenName(stage, info));
        suiteTracker->sendScreenView();
    }
    // The remote settings get the app-level name and the parameters.
    ServerSettings::sharedInstance().logMoveToStage(appName, parameters);
}

void EventTracker::logAnalyticsEventWithCategory(const std::string& category, const std::optional<std::string>& action,
                                                 const std::optional<std::string>& label)
{
    if (appTracker && suiteTracker) {
        // Both trackers get the same event, with no value.
        appTracker->sendEvent(category, action, label, std::nullopt);
        suiteTracker->sendEvent(category, action, label, std::nullopt);
    }
    if (auto name = remoteEventName(category, action, label)) {
        ServerSettings::sharedInstance().logAnalyticsEvent(*name);
    }
}

void EventTracker::onBecomeActive()
{
    // Attribution is null before startTracking, so this does nothing then.
    if (attribution) {
        attribution->measureSession();
    }
}

void EventTracker::openURL(const std::string& url, const std::string& sourceApplication, const std::string&)
{
    if (attribution) {
        attribution->applicationDidOpenURL(url, sourceApplication);
    }
}

void EventTracker::setDeviceToken(const std::vector<std::uint8_t>& token)
{
    if (const auto& hook = LaunchHooks::shared().setPushToken) {
        // The token is passed on only when a hook is installed.
        hook(token);
    }
}

void EventTracker::onUserIdentifiedByEmail(const Notification&)
{
    const auto subscriptions = Session::getSharedInstance().getEmailSubscriptions();
    // Without subscriptions, no dimension is set.
    if (!subscriptions || !subscriptions->hasSubscriptions()) {
        return;
    }
    const auto first = subscriptions->getFirst();
    // The first subscription's email is hashed with MD5, so the trackers get its hex digest rather
    // than the address.
    const std::string digest = MD5(first->email).hexDigest();
    const std::string field = WebAnalyticsTracker::customDimensionField(kEmailDigestDimension);
    // Each tracker is set only if it exists.
    if (appTracker) {
        appTracker->set(field, digest);
    }
    if (suiteTracker) {
        suiteTracker->set(field, digest);
    }
}

} // namespace quorvane
