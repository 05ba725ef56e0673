// Pending e-mail sign-ups against a loopback fake of the message queue: they
// go a batch at a time, each batch's answers are written to the list in one
// write, and a launch sends a bounded share of a long list. The list is the
// settings file's text, so a write per answer rewrote the whole file each
// time (822 MB in two minutes for 3,000 sign-ups).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/model/User.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/ServerSettingsFactory.h"
#include "data/settings/Session.h"
#include "data/util/DeviceRegionUtil.h"
#include "parents/DeploymentSettings.h"
#include "parents/EmailSubscriptionManager.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/services/HttpClient.h"
#include "shell/startup/EventTracker.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/StoreTestFixture.h"

namespace quorvane::signupbatches {
namespace {

constexpr const char* kSignUpPath = "/123456789012/subscriber-user-to-list";
// A bound a loopback answer never nears, even on a loaded machine.
constexpr double kAnswerWait = 30.0;
constexpr std::size_t kBatch = EmailSubscriptionManager::kSignUpBatchSize;
constexpr std::size_t kPerLaunch = EmailSubscriptionManager::kMaxPendingSignUpsPerLaunch;
// Session's line for each write of a JSON value, the list among them.
constexpr const char* kListWritten = "JSON value stored under EmailSubscriptions";

class SignUpSettings : public ServerSettings {
public:
    std::string getSubscribedWithOffersListId() const override { return "Reports & Updates"; }
    std::string getSubscribedWithoutOffersListId() const override { return "Reports only"; }
};

class SignUpBatchesTest : public StoreTestFixture {
protected:
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        buildSeed([](const auto& context) { User::createManagedObjectInContext(context)->setEntityId(1); });
        context = startStore();
        ServerSettingsFactory::slot.install([] { return std::make_unique<SignUpSettings>(); });
        ServerSettings::resetSharedInstanceForTesting();
        EventTracker::defaultTracker().setIsReachable(true);
        DeviceInfo::Sources sources;
        sources.timeZoneName = "Asia/Kolkata";
        DeviceInfo::setSources(sources);
        util::resetCachesForTesting();
        std::ofstream(documentsDirectory() / DeploymentSettings::kDataFolderFile)
            << nlohmann::json{{"queueEndpoint", server.url()}, {"queueAccount", "123456789012"},
                              {"groupingId", "1234"},          {"supportAddress", "help@example.org"},
                              {"unsubscribeListId", "list-7"}, {"requestTimeoutSeconds", 5}}
                   .dump();
        DeploymentSettings::resetForTesting();
        manager().resetLaunchForTesting();
    }

    void TearDown() override
    {
        HttpClient::sharedClient().waitUntilIdle(kAnswerWait);
        runDueJobs();
        manager().resetLaunchForTesting();
        HttpClient::sharedClient().setTimeout(HttpClient::kDefaultTimeoutSeconds);
        DeploymentSettings::resetForTesting();
        ServerSettingsFactory::slot.install(nullptr);
        ServerSettings::resetSharedInstanceForTesting();
        EventTracker::defaultTracker().setIsReachable(false);
        DeviceInfo::resetSources();
        util::resetCachesForTesting();
        StoreTestFixture::TearDown();
    }

    static EmailSubscriptionManager& manager() { return EmailSubscriptionManager::defaultManager(); }

    static std::string address(std::size_t i) { return "parent" + std::to_string(i) + "@example.com"; }

    // `count` subscriptions never signed up, as a list we never wrote holds them.
    static void storeUnsent(std::size_t count)
    {
        EmailSubscriptions list;
        for (std::size_t i = 0; i < count; ++i) {
            list.subscriptions.emplace_back(address(i), true);
        }
        Session::getSharedInstance().setJSONEncodedValue(list, Session::EmailSubscriptionsKey);
    }

    static std::vector<EmailSubscription> stored()
    {
        const auto list = Session::getSharedInstance().getEmailSubscriptions();
        return list ? list->subscriptions : std::vector<EmailSubscription>{};
    }

    static std::size_t synced()
    {
        std::size_t count = 0;
        for (const auto& subscription : stored()) {
            count += subscription.isSynced == 1 ? 1 : 0;
        }
        return count;
    }

    std::size_t signUpsReceived() const
    {
        std::size_t count = 0;
        for (const auto& request : server.received()) {
            count += request.path == kSignUpPath ? 1 : 0;
        }
        return count;
    }

    // The requests answered, and their answers run as the main loop would,
    // batch after batch.
    void settle()
    {
        for (int round = 0; round < 8; ++round) {
            ASSERT_TRUE(HttpClient::sharedClient().waitUntilIdle(kAnswerWait));
            runDueJobs();
        }
    }

    static std::size_t listWrites(const test::LogCapture& log)
    {
        std::size_t count = 0;
        for (const auto& line : log.lines()) {
            count += line.find(kListWritten) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    LoopbackServer server;
    std::shared_ptr<ManagedObjectContext> context;
};

// 35 unsent sign-ups: the launch sends 20, ten at a time (the second batch
// only once the first is answered), and writes the list three times: the
// verification of all, then once for each batch's answers.
TEST_F(SignUpBatchesTest, ALaunchSendsItsShareABatchAtATimeAndWritesTheListOnceABatch)
{
    constexpr std::size_t kStored = 35;
    storeUnsent(kStored);
    test::LogCapture log;
    manager().subscribePendingUsers();
    ASSERT_TRUE(HttpClient::sharedClient().waitUntilIdle(kAnswerWait));
    EXPECT_EQ(signUpsReceived(), kBatch) << "the answers of the first batch have not run yet";
    EXPECT_EQ(synced(), 0u);

    settle();
    EXPECT_EQ(signUpsReceived(), kPerLaunch);
    EXPECT_EQ(manager().getPendingSignUpsSent(), kPerLaunch);
    EXPECT_EQ(listWrites(log), 1 + kPerLaunch / kBatch);
    const auto list = stored();
    ASSERT_EQ(list.size(), kStored) << "none lost, none added";
    for (std::size_t i = 0; i < kStored; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].email, address(i)) << "the list keeps its order";
        EXPECT_EQ(list[i].isSynced, i < kPerLaunch ? 1 : 0);
        EXPECT_EQ(list[i].isVerified, 1);
    }

    // The network comes back in the same launch: its share is spent.
    manager().subscribePendingUsers();
    settle();
    EXPECT_EQ(signUpsReceived(), kPerLaunch);
    EXPECT_EQ(listWrites(log), 1 + kPerLaunch / kBatch) << "all verified already: nothing to write";

    // The next launch sends the rest.
    manager().resetLaunchForTesting();
    manager().subscribePendingUsers();
    settle();
    EXPECT_EQ(signUpsReceived(), kStored);
    EXPECT_EQ(synced(), kStored);
}

// Each sign-up of a batch is settled by its own answer, and the batch's
// answers are written together: refused or unanswered ones stay unsent for
// a later launch, and an address the parent removed while its batch was out
// is not brought back.
TEST_F(SignUpBatchesTest, EachAnswerOfABatchCountsAndARemovedAddressStaysRemoved)
{
    storeUnsent(kBatch);
    server.answerInTurn({200, 500, 200, 403, 200, 200, 200, 200, 500, 200});
    test::LogCapture log;
    manager().subscribePendingUsers();
    settle();
    EXPECT_EQ(signUpsReceived(), kBatch);
    EXPECT_EQ(synced(), kBatch - 3);
    EXPECT_EQ(listWrites(log), 2u);

    // The refused ones go again at the next launch, then the parent
    // unsubscribes before their answers come.
    manager().resetLaunchForTesting();
    server.answerWith(200);
    server.holdAnswerFor(std::chrono::seconds(120));
    manager().subscribePendingUsers();
    Session::getSharedInstance().removeEmailSubscriptions();
    server.releaseHeldAnswers();
    settle();
    EXPECT_EQ(signUpsReceived(), kBatch + 3);
    EXPECT_EQ(stored().size(), 0u);
}

} // namespace
} // namespace quorvane::signupbatches
