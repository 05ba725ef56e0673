// The parent's report subscription across launches of the game binary: the
// time zone, the address a sibling app shares (or removes) in its file
// outside the data folder, and the weekly run of the same launch. The
// queue is a loopback fake (a deployment.json in the data folder points at
// it); the learners come from a sibling app's shared list.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Base64.h"
#include "support/GameRun.h"
#include "support/LoopbackServer.h"
#include "support/ScopedTimeZone.h"
#include "support/TestEnvironment.h"

// A namespace of its own: the unity build joins this file with the other flows.
namespace quorvane::subscriptionflows {
namespace {

using flows::errorLines;
using flows::GameRun;
using flows::queryFile;
using flows::shellQuoted;
using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kIndianZone = "Asia/Kolkata";
constexpr const char* kAddress = "parent@example.com";
constexpr const char* kAccount = "123456789012";
constexpr const char* kSignUpPath = "/123456789012/subscriber-user-to-list";
constexpr const char* kReportPath = "/123456789012/send-email-report";
constexpr const char* kSharedAddressName = "com.quorvane.user.email";
constexpr double kWeek = 604800.0;

class SubscriptionLaunchFlowsTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        useFolder("game");
    }

    // A data folder and sibling-app folder of their own, for a run that
    // must not see an earlier one's.
    void useFolder(const std::string& name)
    {
        folderName = name;
        flows::shareLearners(sharedFolder());
        std::filesystem::create_directories(dataFolder());
        std::ofstream(dataFolder() / "deployment.json")
            << nlohmann::json{{"queueEndpoint", server.url()}, {"queueAccount", kAccount},
                              {"groupingId", "1234"},          {"supportAddress", "help@example.org"},
                              {"unsubscribeListId", "list-7"}, {"requestTimeoutSeconds", 5}}
                   .dump();
    }

    std::filesystem::path dataFolder() const { return documentsDirectory() / folderName; }
    std::filesystem::path sharedFolder() const
    {
        return temporaryDirectory() / (folderName + "-home") / "quorvane-shared";
    }

    // The parent's subscription as this app stored it.
    void storeSubscription(bool offers, int synced) const
    {
        const nlohmann::json subscriptions = {
            {"subscriptions", {{{"email", kAddress}, {"offer", offers}, {"isSynced", synced}}}}};
        std::ofstream(dataFolder() / "UserDefaults.json")
            << nlohmann::json{{"EmailSubscriptions", subscriptions.dump()}}.dump();
    }

    // The address a sibling app shares, or its removal marker.
    void shareAddress(const std::string& text) const
    {
        std::ofstream(sharedFolder() / (std::string(kSharedAddressName) + ".pasteboard"))
            << R"({"name":")" << kSharedAddressName << R"(","persistent":true,"items":{")" << kSharedAddressName
            << R"(":")" << Base64::encode(text) << R"("}})";
    }

    // One short launch in a time zone; `offline` runs it with no network at
    // all (a namespace of its own whose loopback is down).
    GameRun launch(const char* zone, bool offline = false)
    {
        test::ScopedTimeZone timeZone(zone);
        std::string command = "XDG_DATA_HOME=" + shellQuoted(sharedFolder().parent_path().string()) + " ";
        if (offline) {
            command += "unshare -rn ";
        }
        const std::filesystem::path output = dataFolder().parent_path() / (folderName + "-console.log");
        command += std::string(QUORVANE_EXECUTABLE) + " --headless --data-dir " + shellQuoted(dataFolder().string())
            + " --seconds 2 > " + shellQuoted(output.string()) + " 2>&1";
        const int status = std::system(command.c_str());
        GameRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(output);
        std::stringstream text;
        text << in.rdbuf();
        run.log = text.str();
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(errorLines(run.log), std::vector<std::string>{}) << run.log;
        EXPECT_EQ(run.log.find(kAddress), std::string::npos) << "an address in the log";
        return run;
    }

    // The parent's subscription as stored, less "isVerified" (set whenever
    // the network is first seen, which these runs do not decide).
    std::string storedSubscriptions() const
    {
        std::ifstream in(dataFolder() / "UserDefaults.json");
        const auto stored = nlohmann::json::parse(in, nullptr, false);
        if (!stored.is_object()) {
            return "<unreadable>";
        }
        auto subscriptions = nlohmann::json::parse(stored.value("EmailSubscriptions", ""), nullptr, false);
        if (!subscriptions.is_object() || !subscriptions.contains("subscriptions")) {
            return "<none>";
        }
        for (auto& subscription : subscriptions["subscriptions"]) {
            subscription.erase("isVerified");
        }
        return subscriptions.dump();
    }

    static std::string subscriptionsText(const char* address, bool offers, int synced)
    {
        return std::string(R"({"subscriptions":[{"email":")") + address + R"(","isSynced":)" + std::to_string(synced)
            + R"(,"offer":)" + (offers ? "true" : "false") + "}]}";
    }

    std::size_t requestsTo(const std::string& path) const
    {
        std::size_t count = 0;
        for (const auto& request : server.received()) {
            count += request.path == path ? 1 : 0;
        }
        return count;
    }

    Rows logRows() const
    {
        return queryFile(dataFolder() / "quorvane-model.sqlite",
                         "SELECT status, email, attempts FROM UserEmailLog ORDER BY entityId");
    }

    // A first launch in India queues each learner's week; then both are over.
    void queueAndEndTheWeek()
    {
        launch(kIndianZone);
        ASSERT_EQ(logRows(), (Rows{{"QUEUED", kAddress, "0"}, {"QUEUED", kAddress, "0"}}));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dataFolder() / "quorvane-model.sqlite").string().c_str(), &db), SQLITE_OK);
        const std::string sql = "UPDATE UserEmailLog SET queuedTime = queuedTime - " + std::to_string(kWeek + 60.0)
            + " WHERE status = 'QUEUED'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    static bool offlineRunsAvailable() { return std::system("unshare -rn true > /dev/null 2>&1") == 0; }

    LoopbackServer server;
    std::string folderName;
};

// A trip (or a changed time zone) keeps the subscription; only the weekly
// reports wait until the device is back where they are offered.
TEST_F(SubscriptionLaunchFlowsTest, ALaunchAbroadKeepsTheSubscriptionAndOnlyTheReportsWait)
{
    storeSubscription(false, 1);
    queueAndEndTheWeek();
    launch("Europe/London");
    EXPECT_EQ(storedSubscriptions(), subscriptionsText(kAddress, false, 1));
    EXPECT_EQ(requestsTo(kReportPath), 0u);
    EXPECT_EQ(logRows(), (Rows{{"QUEUED", kAddress, "0"}, {"QUEUED", kAddress, "0"}}));

    const GameRun home = launch(kIndianZone);
    EXPECT_EQ(requestsTo(kReportPath), 2u) << "one report per learner: " << home.log;
    EXPECT_EQ(storedSubscriptions(), subscriptionsText(kAddress, false, 1));
}

// The sibling app shares the address the parent subscribed here, as typed,
// with "reports only" chosen: nothing is signed up again and the choice stays.
TEST_F(SubscriptionLaunchFlowsTest, AnIndianLaunchKeepsAReportsOnlyChoiceAndSignsNothingUpAgain)
{
    storeSubscription(false, 1);
    shareAddress("Parent@Example.com");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        launch(kIndianZone);
        EXPECT_EQ(requestsTo(kSignUpPath), 0u);
        EXPECT_EQ(storedSubscriptions(), subscriptionsText(kAddress, false, 1));
    }
}

// A sibling app removed the address; the week is over. The launch forgets
// the subscription before its weekly run, online or not, so the removed
// address gets nothing.
TEST_F(SubscriptionLaunchFlowsTest, AnAddressRemovedInASiblingAppGetsNoReportAtTheSameLaunch)
{
    struct Case {
        const char* name;
        bool offline;
    };
    for (const Case& c : {Case{"online", false}, Case{"offline", true}}) {
        SCOPED_TRACE(c.name);
        if (c.offline && !offlineRunsAvailable()) {
            continue;
        }
        useFolder(std::string("removed-") + c.name);
        storeSubscription(true, 1);
        queueAndEndTheWeek();
        shareAddress("email_removed");
        const std::size_t before = server.received().size();
        const GameRun run = launch(kIndianZone, c.offline);
        EXPECT_EQ(server.received().size(), before) << run.log;
        EXPECT_EQ(storedSubscriptions(), R"({"subscriptions":[]})");
        EXPECT_EQ(logRows(), (Rows{{"QUEUED", kAddress, "0"}, {"QUEUED", kAddress, "0"}}));
    }
}

// The real start-up fills the launch hooks of the weekly run, the shared
// address's sign-up and its removal: each leaves a trace only it can.
TEST_F(SubscriptionLaunchFlowsTest, TheStartUpFillsTheReportAndSubscriptionLaunchHooks)
{
    // The weekly run of the launch itself, ahead of the pending sign-ups
    // that the network's first report runs (they end in the weekly rule too).
    useFolder("weekly");
    storeSubscription(true, 1);
    queueAndEndTheWeek();
    const GameRun weekly = launch(kIndianZone);
    ASSERT_EQ(requestsTo(kReportPath), 2u) << weekly.log;
    const auto sent = weekly.log.find("POST 127.0.0.1/");
    const auto pending = weekly.log.find("Network available doing the pending subscriptions!");
    EXPECT_TRUE(pending == std::string::npos || sent < pending) << weekly.log;

    // A new shared address is signed up.
    useFolder("subscribe");
    shareAddress("New@Example.com");
    launch(kIndianZone);
    EXPECT_EQ(requestsTo(kSignUpPath), 1u);
    EXPECT_EQ(storedSubscriptions(), subscriptionsText("new@example.com", true, 1));

    // A removed one is forgotten.
    useFolder("unsubscribe");
    storeSubscription(true, 1);
    shareAddress("email_removed");
    launch(kIndianZone);
    EXPECT_EQ(storedSubscriptions(), R"({"subscriptions":[]})");
}

} // namespace
} // namespace quorvane::subscriptionflows
