/*
 * Drives the analytics pipeline end to end and checks it by reading back the service logs that the
 * engagement and product clients write, one JSON line per call under each service name. The
 * fixture starts Analytics on a London device. clearLogs drops the clients and the in-memory token
 * and deletes both logs, so each case reads only its own calls. Events enter as RaiseEvent
 * notifications and profiles through Logger::onUserIdentified. The cases cover event properties,
 * bad posts, masking in the log line, the India-only personal data rule, the once-per-device app
 * name and push token, and the free edition's code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/Analytics.h"
#include "analytics/AnalyticsConstants.h"
#include "analytics/Event.h"
#include "analytics/Listener.h"
#include "analytics/Listener_Apple.h"
#include "analytics/Logger.h"
#include "analytics/Logger_Apple.h"
#include "analytics/UserProfile.h"
#include "data/util/DeviceRegionUtil.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/EngagementAnalyticsClient.h"
#include "platform/services/ProductAnalyticsClient.h"
#include "platform/services/ServiceLog.h"
#include "support/LogCapture.h"
#include "support/TestEnvironment.h"

namespace quorvane::analytics {
namespace {

using nlohmann::json;
using testing::readServiceLogOf;

// The pipeline started as at launch, in a device of a chosen time zone and
// bundle, with both clients recording in this test's documents folder.
class AnalyticsPipelineTest : public TestEnvironment {
protected:
    // The device is configured before start(), so start runs with the London zone and the default
    // bundle.
    void SetUp() override
    {
        TestEnvironment::SetUp();
        useDevice("Europe/London");
        Analytics::getInstance().start();
    }

    void TearDown() override
    {
        // Teardown undoes setup in order: listener, per-process clients and token, device sources,
        // then region caches. This keeps one test's zone or clients from leaking into the next.
        Listener::destroyInstance();
        forgetProcess();
        DeviceInfo::resetSources();
        util::resetCachesForTesting();
        TestEnvironment::TearDown();
    }

    // Only the time zone and bundle identifier are replaced over the built-in app info. Caches are
    // then reset so the new zone is read again.
    void useDevice(const std::string& zone, const std::string& bundleIdentifier = "com.quorvane.game")
    {
        DeviceInfo::Sources sources;
        sources.timeZoneName = zone;
        DeviceInfo::AppInfo app = DeviceInfo::builtInAppInfo();
        app.bundleIdentifier = bundleIdentifier;
        sources.appInfo = app;
        DeviceInfo::setSources(sources);
        util::resetCachesForTesting();
    }

    // What a new process starts without: clients and the token in memory.
    static void forgetProcess()
    {
        EngagementAnalyticsClient::resetSharedClientForTesting();
        ProductAnalyticsClient::resetSharedClientForTesting();
        Logger_Apple::resetForTesting();
    }

    static void clearLogs()
    {
        forgetProcess();
        // Deleting the log files, not only the clients, is what leaves readServiceLogOf empty for
        // the next case.
        std::filesystem::remove_all(ServiceRecorder::defaultFolder() / "engagement-analytics.log");
        std::filesystem::remove_all(ServiceRecorder::defaultFolder() / "product-analytics.log");
    }

    // "<event> <fields>" of each line, without the time and service.
    static std::vector<std::string> calls(const char* service)
    {
        std::vector<std::string> result;
        // line is taken by value so the erase calls change only this copy.
        for (json line : readServiceLogOf(service)) {
            const std::string event = line["event"];
            line.erase("time");
            line.erase("service");
            line.erase("event");
            // Example: {"time":…,"service":…,"event":"logEvent","name":"App Launched"} becomes the
            // text logEvent {"name":"App Launched"}.
            result.push_back(event + " " + line.dump());
        }
        return result;
    }

    static std::vector<json> linesOf(const char* service, const std::string& event)
    {
        std::vector<json> result;
        for (const json& line : readServiceLogOf(service)) {
            // Keeps whole lines, time and service included, for the one event name asked for.
            if (line["event"] == event) {
                result.push_back(line);
            }
        }
        return result;
    }

    static UserProfile profile(const std::string& email, std::vector<StudentGrade> students,
                               const std::string& appCode = kAppCode)
    {
        // The app name is always kAppName; the code defaults to kAppCode unless a test passes
        // another.
        UserProfile made;
        made.setEmail(email);
        made.setAppName(kAppName);
        made.setAppCode(appCode);
        made.setStudents(std::move(students));
        return made;
    }

    static void post(std::optional<NotificationObject> object)
    {
        // A nullopt object stands for a post that carries no dictionary at all.
        NotificationCenter::defaultCenter().postNotification(kRaiseEventNotification, std::move(object));
    }
};

TEST_F(AnalyticsPipelineTest, StartSetsUpBothServicesAndSendsAppLaunchedToTheProductServiceOnly)
{
    // Start alone: the engagement client gets its credentials and applicationDidLaunch. Only the
    // product client also logs an App Launched event, after its key.
    EXPECT_EQ(calls(EngagementAnalyticsClient::kServiceName),
              (std::vector<std::string>{R"(setCredentials {"accountId":"TQ8-PB2-LM7N","accountToken":"817-296"})",
                                        "applicationDidLaunch {}"}));
    EXPECT_EQ(calls(ProductAnalyticsClient::kServiceName),
              (std::vector<std::string>{R"(initializeApiKey {"apiKey":"c3a9d0e2b7f64a18e5d2c9b0a7f3e6d1"})",
                                        R"(logEvent {"name":"App Launched"})"}));
}

TEST_F(AnalyticsPipelineTest, ARaisedEventReachesBothClientsWithTheBaseProperties)
{
    struct Case {
        const char* what;
        NotificationObject posted;
        json expectedProperties;
    };
    // Every event gains App and AppCode, and EventName becomes the event's name instead of a
    // property. A producer's own App overrides the base value, while AppCode is still added.
    const std::vector<Case> cases = {
        {"three properties, App and AppCode added, EventName taken out",
         {{kEventNameKey, kLevelPlayedEvent}, {"Duration", "12"}, {"End Reason", "EndReasonTimeout"}, {"Name", "L1"}},
         {{"App", "Numblewick"},
          {"AppCode", "nw1"},
          {"Duration", "12"},
          {"End Reason", "EndReasonTimeout"},
          {"Name", "L1"}}},
        {"a producer's App wins",
         {{kEventNameKey, kLevelPlayedEvent}, {"App", "Other"}},
         {{"App", "Other"}, {"AppCode", "nw1"}}},
        {"only EventName", {{kEventNameKey, kLevelPlayedEvent}}, {{"App", "Numblewick"}, {"AppCode", "nw1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from empty logs, so exactly one track line and one logEvent line are
        // expected.
        clearLogs();
        post(c.posted);
        const auto engagement = linesOf(EngagementAnalyticsClient::kServiceName, "track");
        const auto product = linesOf(ProductAnalyticsClient::kServiceName, "logEvent");
        ASSERT_EQ(engagement.size(), 1u);
        ASSERT_EQ(product.size(), 1u);
        EXPECT_EQ(engagement[0]["name"], kLevelPlayedEvent);
        // Both clients must receive identical properties.
        EXPECT_EQ(engagement[0]["properties"], c.expectedProperties);
        EXPECT_EQ(product[0]["name"], kLevelPlayedEvent);
        EXPECT_EQ(product[0]["properties"], c.expectedProperties);
    }
}

TEST_F(AnalyticsPipelineTest, ANumberInTheDictionaryArrivesAsItsDecimalText)
{
    // Score arrives as the JSON number 42 and leaves as the text "42". A null json gives an empty
    // map.
    const auto converted = Listener_Apple::convertDictionaryToMap(json{{"EventName", "Level Played"}, {"Score", 42}});
    EXPECT_EQ(converted.at("Score"), "42");
    EXPECT_EQ(Listener_Apple::convertDictionaryToMap(json()).size(), 0u) << "no dictionary";
}

TEST_F(AnalyticsPipelineTest, APostWithoutAnEventNameIsLoggedOnceAndDroppedAndTheNextIsDelivered)
{
    const std::vector<std::pair<const char*, std::optional<NotificationObject>>> cases = {
        {"a dictionary without EventName", NotificationObject{{"Name", "L1"}}},
        {"no object", std::nullopt},
    };
    for (const auto& [what, object] : cases) {
        SCOPED_TRACE(what);
        clearLogs();
        std::vector<std::string> logged;
        {
            test::LogCapture capture;
            post(object);
            logged = capture.lines();
        }
        ASSERT_EQ(logged.size(), 1u);
        // The std::out_of_range text from the missing key is logged once and the post is dropped,
        // so neither service log gets a line.
        EXPECT_EQ(logged[0], "Got an exception while raising the event. Ignoring it: map::at:  key not found");
        EXPECT_TRUE(readServiceLogOf(EngagementAnalyticsClient::kServiceName).empty());
        EXPECT_TRUE(readServiceLogOf(ProductAnalyticsClient::kServiceName).empty());

        // The listener keeps working after the error: the next well-formed post reaches each
        // client once.
        post(NotificationObject{{kEventNameKey, kFirstLaunchEvent}});
        EXPECT_EQ(linesOf(EngagementAnalyticsClient::kServiceName, "track").size(), 1u);
        EXPECT_EQ(linesOf(ProductAnalyticsClient::kServiceName, "logEvent").size(), 1u);
    }
}

TEST_F(AnalyticsPipelineTest, TheLogLineMasksAddressesAndLoginsWhileTheClientsGetThem)
{
    std::vector<std::string> logged;
    {
        test::LogCapture capture;
        post(NotificationObject{{kEventNameKey, kStudentCreatedEvent}, {"Login", "maya"}, {"Grade", "G2"}});
        post(NotificationObject{{kEventNameKey, kEmailAddedEvent}, {"Email", "Parent@Example.com"}});
        logged = capture.lines();
    }
    ASSERT_EQ(logged.size(), 2u);
    // In the log line the properties appear in key order with App and AppCode added, and only
    // Login and Email are replaced by ***. Grade G2, for example, stays visible.
    EXPECT_EQ(logged[0],
              R"(Raising Event: StudentCreated With Properties: {"App":"Numblewick","AppCode":"nw1",)"
              R"("Grade":"G2","Login":"***"})");
    EXPECT_EQ(logged[1],
              R"(Raising Event: EmailAdded With Properties: {"App":"Numblewick","AppCode":"nw1",)"
              R"("Email":"***"})");
    // The track calls still carry the real login and address.
    const auto sent = linesOf(EngagementAnalyticsClient::kServiceName, "track");
    EXPECT_EQ(sent[0]["properties"]["Login"], "maya");
    EXPECT_EQ(sent[1]["properties"]["Email"], "Parent@Example.com");
}

TEST_F(AnalyticsPipelineTest, TheEventConstructorThrowsItsOwnMessage)
{
    try {
        // These properties hold no EventName, so the constructor throws the same map::at text that
        // the earlier test saw logged.
        Event event(Event::Properties{{"Name", "x"}});
        FAIL() << "made an event without a name";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "map::at:  key not found");
    }
}

// Who may see the parent's address and the learners' logins.
TEST_F(AnalyticsPipelineTest, TheProfileCarriesPersonalDataOnlyInIndia)
{
    struct Zone {
        const char* name;
        bool india;
    };
    // Both names of the Indian zone count as India. 4 zones, 2 emails and 2 learner lists give 16
    // runs.
    const std::vector<Zone> zones = {
        {"Asia/Kolkata", true}, {"Asia/Calcutta", true}, {"Europe/London", false}, {"Europe/Paris", false}};
    const std::vector<std::string> emails = {"parent@example.com", ""};
    const std::vector<std::vector<StudentGrade>> learnerLists = {
        {}, {StudentGrade("ada", "G1"), StudentGrade("ben", "Unknown")}};

    for (const Zone& zone : zones) {
        for (const std::string& email : emails) {
            for (const auto& learners : learnerLists) {
                SCOPED_TRACE(std::string(zone.name) + " email '" + email + "' learners "
                             + std::to_string(learners.size()));
                clearLogs();
                // Setting this flag in advance keeps the once-per-device addMultiValue for Apps
                // out of each run's expected calls.
                UserDefaults::standardUserDefaults().setBool(kAppName, true); // "Apps" aside here
                useDevice(zone.name);
                Logger::getInstance().onUserIdentified(profile(email, learners));

                const std::string engagementId = EngagementAnalyticsClient::sharedClient().userId();
                // Outside India the Email property is the text None and the product user id is the
                // engagement id. In India with an empty email, the user id also falls back to that
                // id, while Email is the empty text.
                const std::string shownEmail = zone.india ? email : "None";
                const std::string productUserId = zone.india && !email.empty() ? email : engagementId;
                // MSG-email follows the zone, while MSG-push is true everywhere. The product
                // properties also carry analyticsUserId.
                const json profileProperties = {{"Email", shownEmail}, {"MSG-email", zone.india}, {"MSG-push", true}};
                json productProperties = profileProperties;
                productProperties["analyticsUserId"] = engagementId;

                std::vector<std::string> engagement = {"pushProfile " + json{{"properties", profileProperties}}.dump()};
                std::vector<std::string> product = {"setUserId " + json{{"userId", productUserId}}.dump(),
                                                    "setUserProperties "
                                                        + json{{"properties", productProperties}}.dump()};
                // Logins go out only in India and only when there are learners. Otherwise the
                // engagement client is told to remove Students, and the product client gets no
                // Students call.
                if (zone.india && !learners.empty()) {
                    engagement.push_back(R"(addMultiValues {"property":"Students","values":["ada","ben"]})");
                    product.push_back(R"(identify {"operation":"set","property":"Students","value":["ada","ben"]})");
                } else {
                    engagement.push_back(R"(removeValue {"property":"Students"})");
                }
                // Grades are sent in every zone whenever there are learners.
                if (!learners.empty()) {
                    engagement.push_back(R"(addMultiValues {"property":"Grades","values":["G1","Unknown"]})");
                    product.push_back(R"(identify {"operation":"set","property":"Grades","value":["G1","Unknown"]})");
                }
                EXPECT_EQ(calls(EngagementAnalyticsClient::kServiceName), engagement);
                EXPECT_EQ(calls(ProductAnalyticsClient::kServiceName), product);
                // The engagement id is also stored in user defaults under analyticsUserId.
                EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("analyticsUserId"), engagementId);

                // Outside India, every call text is also searched, so that no address or login
                // appears under any property.
                if (!zone.india) {
                    for (const char* service :
                         {EngagementAnalyticsClient::kServiceName, ProductAnalyticsClient::kServiceName}) {
                        for (const std::string& call : calls(service)) {
                            EXPECT_EQ(call.find("parent@"), std::string::npos) << call;
                            // Quoted: a random id of hex digits may hold the letters.
                            EXPECT_EQ(call.find("\"ada\""), std::string::npos) << call;
                        }
                    }
                }
            }
        }
    }
}

TEST_F(AnalyticsPipelineTest, TheAppNameAndThePushTokenAreAddedOncePerDevice)
{
    clearLogs();
    // The two bytes 0x0A and 0xFF are stored under dt as the upper-case hex text 0AFF.
    Logger_Apple::setPushToken({0x0A, 0xFF});
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("dt"), "0AFF");
    Logger::getInstance().onUserIdentified(profile("", {}));
    // The second, identical update must add nothing, because both the Apps entry and the token
    // property were already added once.
    Logger::getInstance().onUserIdentified(profile("", {}));

    const auto added = linesOf(EngagementAnalyticsClient::kServiceName, "addMultiValue");
    ASSERT_EQ(added.size(), 2u) << "the second update adds nothing";
    EXPECT_EQ(added[0]["property"], "Apps");
    EXPECT_EQ(added[0]["value"], "Numblewick");
    EXPECT_EQ(added[1]["property"], "nw1_dt");
    EXPECT_EQ(added[1]["value"], "0AFF");
    const auto identified = linesOf(ProductAnalyticsClient::kServiceName, "identify");
    ASSERT_EQ(identified.size(), 2u);
    // The product client appends the app name, then sets nw1_dt.
    EXPECT_EQ(identified[0]["operation"], "append");
    EXPECT_EQ(identified[1]["property"], "nw1_dt");
    // The engagement client's setPushToken gets the raw bytes, 10 and 255.
    EXPECT_EQ(linesOf(EngagementAnalyticsClient::kServiceName, "setPushToken")[0]["bytes"], json::array({10, 255}));
}

TEST_F(AnalyticsPipelineTest, ARestartSendsTheStoredTokenWhenItsFlagIsNotSetYet)
{
    // A device where the app name was already added and a token is stored, but the nw1_dt flag is
    // not yet set.
    UserDefaults::standardUserDefaults().setBool(kAppName, true);
    UserDefaults::standardUserDefaults().setString("dt", "0102");
    clearLogs(); // a new process: no token in memory
    Logger::getInstance().onUserIdentified(profile("", {}));
    const auto added = linesOf(EngagementAnalyticsClient::kServiceName, "addMultiValue");
    // Only the token is added, read back from user defaults, and its flag is then set to true.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]["property"], "nw1_dt");
    EXPECT_EQ(added[0]["value"], "0102");
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey("nw1_dt"));
}

TEST_F(AnalyticsPipelineTest, TheFreeEditionSendsItsOwnAppCode)
{
    // With this bundle identifier, events carry the free edition's code, nw1_free.
    useDevice("Europe/London", "com.quorvane.game.free.lite");
    clearLogs();
    post(NotificationObject{{kEventNameKey, kFirstLaunchEvent}});
    EXPECT_EQ(linesOf(ProductAnalyticsClient::kServiceName, "logEvent")[0]["properties"]["AppCode"], "nw1_free");
    EXPECT_EQ(Logger_Apple::pushTokenPropertyName("nw1_free"), "nw1_free_dt");
    // The property name is the code plus _dt, with the space turned into an underscore: nw 1
    // becomes nw_1_dt.
    EXPECT_EQ(Logger_Apple::pushTokenPropertyName("nw 1"), "nw_1_dt");
}

} // namespace
} // namespace quorvane::analytics
