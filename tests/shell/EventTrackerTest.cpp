// The analytics facade: start-up of the outside services, screen and event
// names, the tracking switch, reachability and the parent's digest.
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RecordingServerSettings.h"
#include "data/names/EventNames.h"
#include "data/services/AnalyticsSink.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/ServerSettingsFactory.h"
#include "data/settings/Session.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/AdConversionPing.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/InstallAttribution.h"
#include "platform/services/MD5.h"
#include "platform/services/NetworkReachabilityManager.h"
#include "platform/services/RealtimeDatabaseClient.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/WebAnalyticsService.h"
#include "platform/services/WebAnalyticsTracker.h"
#include "shell/startup/EventTracker.h"
#include "shell/startup/LaunchHooks.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

using testing::readServiceLogOf;
using testing::serviceEvents;

// Reads the status through a pointer on every call, so a test changes the network by assigning to
// the pointed-to variable; that variable must outlive the probe.
class SetProbe : public ReachabilityProbe {
public:
    explicit SetProbe(NetworkReachabilityStatus* source) : source(source) {}
    NetworkReachabilityStatus currentStatus() override { return *source; }

private:
    NetworkReachabilityStatus* source;
};

// Every outside service writes to a service log that the tests read back; the launch hooks are
// replaced by recorders and the remote settings by a recording fake.
class EventTrackerTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        resetAll();
        // The raw pointer is set only when something first asks for the shared settings, so it
        // stays null until a tracker starts.
        ServerSettingsFactory::slot.install([this] {
            auto made = std::make_unique<RecordingServerSettings>();
            settings = made.get();
            return made;
        });
        // The fixture's `network` starts as NotReachable, so a fresh tracker sees no network.
        NetworkReachabilityManager::sharedManager().setProbe(std::make_unique<SetProbe>(&network));
        // Each hook appends a short name, so hookCalls shows which hooks ran and in what order.
        LaunchHooks::shared().startAnalyticsCore.install([this] { hookCalls.push_back("analytics"); });
        LaunchHooks::shared().incrementRatingRunCount.install([this] { hookCalls.push_back("rating"); });
        LaunchHooks::shared().subscribePendingUsers.install([this] { hookCalls.push_back("pending"); });
    }

    void TearDown() override
    {
        resetAll();
        TestEnvironment::TearDown();
    }

    // Also clears the analytics sink, which a started tracker installs itself as.
    static void resetAll()
    {
        EventTracker::resetDefaultTrackerForTesting();
        NetworkReachabilityManager::resetSharedManagerForTesting();
        LaunchHooks::resetForTesting();
        ServerSettingsFactory::slot.install({});
        ServerSettings::resetSharedInstanceForTesting();
        AnalyticsSink::slot.install(nullptr);
    }

    EventTracker& startedTracker()
    {
        // The background part of the start is awaited so every service log is complete before a
        // test reads it.
        EventTracker& tracker = EventTracker::defaultTracker();
        tracker.startTracking();
        tracker.waitForBackgroundStart();
        return tracker;
    }

    // The web-analytics hits (screen views and events) in the order sent.
    static std::vector<nlohmann::json> hits()
    {
        // Other web-analytics log lines are dropped; only screen views and events remain, in the
        // order they were sent.
        std::vector<nlohmann::json> result;
        for (auto& line : readServiceLogOf(WebAnalyticsService::kServiceName)) {
            if (line["event"] == "screenview" || line["event"] == "event") {
                result.push_back(std::move(line));
            }
        }
        return result;
    }

    NetworkReachabilityStatus network = NetworkReachabilityStatus::NotReachable;
    RecordingServerSettings* settings = nullptr;
    std::vector<std::string> hookCalls;
};

TEST_F(EventTrackerTest, StartsEveryServiceOnceAndBecomesTheAnalyticsSink)
{
    EventTracker& tracker = startedTracker();
    // A second start does nothing further: each hook ran once and the remote settings were
    // initialized once.
    tracker.startTracking();

    // There is no "pending" entry here because the network starts unreachable.
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"analytics", "rating"}));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->initializeCalls, 1);
    EXPECT_EQ(&AnalyticsSink::current(), static_cast<AnalyticsSink*>(&tracker));
    EXPECT_EQ(serviceEvents(readServiceLogOf(CrashReporter::kServiceName)), std::vector<std::string>{"start"});
    EXPECT_EQ(serviceEvents(readServiceLogOf(InstallAttribution::kServiceName)),
              (std::vector<std::string>{"initialize", "advertisingIdentifier"}));
    EXPECT_EQ(serviceEvents(readServiceLogOf(AdConversionPing::kServiceName)), std::vector<std::string>{"conversion"});
    EXPECT_EQ(serviceEvents(readServiceLogOf(RealtimeDatabaseClient::kServiceName)),
              (std::vector<std::string>{"createApp", "signInAnonymously", "persistence"}));

    // The suite tracker identifies the install the same way on every launch.
    const auto clientId = tracker.getSuiteTracker()->get(WebAnalyticsTracker::kClientIdField);
    ASSERT_TRUE(clientId);
    // The client id is 36 characters long, and a tracker made after a reset reads back the same
    // value.
    EXPECT_EQ(clientId->size(), 36u);
    EXPECT_EQ(tracker.getAppTracker()->get(WebAnalyticsTracker::kAnonymizeIpField), "true");
    EXPECT_FALSE(tracker.getWebAnalytics()->isTrackingUncaughtExceptions());
    EventTracker::resetDefaultTrackerForTesting();
    EXPECT_EQ(startedTracker().getSuiteTracker()->get(WebAnalyticsTracker::kClientIdField), clientId);

    // Log lines travel with crash reports.
    spdlog::warn("a line for the crash reports");
    // The warning logged just above must be the last line the crash reporter kept.
    const auto kept = EventTracker::defaultTracker().getCrashReporter()->recentLog();
    ASSERT_FALSE(kept.empty());
    EXPECT_NE(kept.back().find("a line for the crash reports"), std::string::npos);
}

TEST_F(EventTrackerTest, ScreenNamesOnBothTrackersAndTheRemoteHook)
{
    EventTracker& tracker = startedTracker();
    // Each stage goes to the app tracker under its plain name and to the suite tracker with a
    // fixed suffix; a sub-name is joined with an underscore, so "Story" with "Scene3" becomes
    // "Story_Scene3".
    tracker.logMoveToStage("Active");
    tracker.logMoveToStage("Story", std::string("Scene3"));

    const auto sent = hits();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0]["tracker"], EventTracker::kAppTrackerName);
    EXPECT_EQ(sent[0]["fields"]["screenName"], "Active");
    EXPECT_EQ(sent[1]["tracker"], EventTracker::kSuiteTrackerName);
    EXPECT_EQ(sent[1]["fields"]["screenName"], "Active_Numblewick");
    EXPECT_EQ(sent[2]["fields"]["screenName"], "Story_Scene3");
    EXPECT_EQ(sent[3]["fields"]["screenName"], "Story_Scene3_Numblewick");
    // The remote hook gets the joined name without the suffix.
    EXPECT_EQ(settings->stages, (std::vector<std::string>{"Active", "Story_Scene3"}));
}

TEST_F(EventTrackerTest, EventNamesForTheRemoteHook)
{
    using std::nullopt;
    struct Case {
        std::string category;
        std::optional<std::string> action;
        std::optional<std::string> label;
        std::optional<std::string> forwarded;
    };
    // The parts that are present are joined with underscores and absent parts are skipped, so
    // "Game" with only the label "x" gives "Game_x"; some pairs, such as Setup with Start or End,
    // yield no remote name whatever the label, while "Game" with "end" still does.
    const std::vector<Case> cases{
        {"Setup", "HintsToggled", "1", "Setup_HintsToggled_1"},
        {"Setup", "Install", nullopt, "Setup_Install"},
        {"Game", nullopt, "x", "Game_x"},
        {"Game", nullopt, nullopt, "Game"},
        {"Setup", "Start", "1", nullopt},
        {"Setup", "End", nullopt, nullopt},
        {"Skill", "Completed", "Scene", nullopt},
        {"Game", "AchievementUnlocked", nullopt, nullopt},
        {"Game", "end", nullopt, "Game_end"},
    };
    EventTracker& tracker = startedTracker();
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        // The static name function and the logged event agree: only the cases with a remote name
        // reach settings->events, in order.
        EXPECT_EQ(EventTracker::remoteEventName(c.category, c.action, c.label), c.forwarded) << c.category;
        tracker.logAnalyticsEventWithCategory(c.category, c.action, c.label);
        if (c.forwarded) {
            expected.push_back(*c.forwarded);
        }
    }
    EXPECT_EQ(settings->events, expected);
    // Forwarded or not, every event is sent to both trackers, so nine cases give eighteen hits.
    EXPECT_EQ(hits().size(), 2 * cases.size()) << "every event reaches both trackers";
}

TEST_F(EventTrackerTest, WithTrackingOffNothingReachesTheTrackersButTheHooksStillRun)
{
    // The switch is turned off before the tracker starts.
    UserDefaults::standardUserDefaults().setBool(EventTracker::kAllowTrackingKey, false);
    EventTracker& tracker = startedTracker();
    tracker.logMoveToStage("Active");
    tracker.logAnalyticsEventWithCategory("Setup", "HintsToggled", "1");
    // Events sent through the sink, here a migration event, follow the same rule as direct calls.
    AnalyticsSink::current().logAnalyticsEventWithCategory("Migration", "AppLoad", std::nullopt);

    EXPECT_TRUE(hits().empty());
    EXPECT_EQ(settings->stages, std::vector<std::string>{"Active"});
    // The remote hooks still receive the stage and both event names.
    EXPECT_EQ(settings->events, (std::vector<std::string>{"Setup_HintsToggled_1", "Migration_AppLoad"}));
}

TEST_F(EventTrackerTest, ReachabilityFollowsTheNetworkAndRegainingItSendsPendingSubscriptions)
{
    EventTracker& tracker = startedTracker();
    hookCalls.clear();
    EXPECT_FALSE(tracker.isReachable());
    // Running the main queue alone changes nothing while the probe still reports unreachable.
    runDueJobs();
    EXPECT_FALSE(tracker.isReachable());

    network = NetworkReachabilityStatus::ReachableViaWiFi;
    // checkNow reads the probe at once, so reachability changes without waiting for a poll.
    NetworkReachabilityManager::sharedManager().checkNow();
    EXPECT_TRUE(tracker.isReachable());
    EXPECT_TRUE(hookCalls.empty()) << "the pending subscriptions run as a main-queue job";
    runDueJobs();
    EXPECT_EQ(hookCalls, std::vector<std::string>{"pending"});

    network = NetworkReachabilityStatus::NotReachable;
    // Later changes are picked up on the next poll, one poll interval later; losing the network
    // and regaining it over WWAN sends the pending subscriptions a second time.
    advance(NetworkReachabilityManager::kPollSeconds);
    EXPECT_FALSE(tracker.isReachable());
    network = NetworkReachabilityStatus::ReachableViaWWAN;
    advance(NetworkReachabilityManager::kPollSeconds);
    EXPECT_TRUE(tracker.isReachable());
    EXPECT_EQ(hookCalls, (std::vector<std::string>{"pending", "pending"}));
}

TEST_F(EventTrackerTest, IdentifiedParentsAddressIsSentOnlyAsItsDigest)
{
    EventTracker& tracker = startedTracker();
    // With every email subscription removed, the identification notice leaves the digest dimension
    // unset.
    Session::getSharedInstance().removeEmailSubscriptions();
    NotificationCenter::defaultCenter().postNotification(kUserIdentifiedByEmailNotification);
    const std::string dimension = WebAnalyticsTracker::customDimensionField(EventTracker::kEmailDigestDimension);
    EXPECT_FALSE(tracker.getAppTracker()->get(dimension)) << "no subscription, no change";

    // Subscribing alone, with no further notice posted by the test, sets the dimension on both
    // trackers to the MD5 hex digest of the address exactly as given.
    Session::getSharedInstance().subscribeUser("Parent@Example.com", true);
    const std::string digest = MD5("Parent@Example.com").hexDigest();
    EXPECT_EQ(tracker.getAppTracker()->get(dimension), digest);
    EXPECT_EQ(tracker.getSuiteTracker()->get(dimension), digest);
    tracker.logAnalyticsEventWithCategory("Setup", "Install", std::nullopt);
    // Hits sent afterwards carry the digest in that custom dimension field.
    EXPECT_EQ(hits().back()["fields"][dimension], digest);
}

} // namespace
} // namespace quorvane
