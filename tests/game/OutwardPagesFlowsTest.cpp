// The parents' outward pages reached by touch from the home screen through
// the game binary: Support copies the device text, Subscribe signs an
// address up against a loopback fake of the message queue, and Printables
// with no network says so. The learners come from a sibling app's shared
// list, Mia active, as in HomeFlowsTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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
namespace quorvane::outwardflows {
namespace {

using flows::errorLines;
using flows::flowFixture;
using flows::GameRun;
using flows::shellQuoted;

constexpr const char* kAccount = "123456789012";

class OutwardPagesFlowsTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        flows::shareLearners(dataHome() / "quorvane-shared");
        std::filesystem::create_directories(dataFolder());
        // The queue and the printables page are the loopback fake.
        std::ofstream(dataFolder() / "deployment.json")
            << nlohmann::json{{"queueEndpoint", server.url()},
                              {"queueAccount", kAccount},
                              {"groupingId", "1234"},
                              {"supportAddress", "help@example.org"},
                              {"unsubscribeListId", "list-7"},
                              {"requestTimeoutSeconds", 5},
                              {"printablesHost", server.url().substr(std::string("http://").size())}}
                   .dump();
    }

    std::filesystem::path dataFolder() const { return documentsDirectory() / "game"; }
    std::filesystem::path dataHome() const { return temporaryDirectory() / "data-home"; }

    // Plays a fixture on seed 7, optionally in a network namespace of its
    // own (only the loopback, down: no network at all), and checks that it
    // ended well, with no error and no parent's address in the log.
    GameRun play(const std::string& fixture, int seconds, bool offline = false)
    {
        std::string command = "XDG_DATA_HOME=" + shellQuoted(dataHome().string()) + " ";
        if (offline) {
            command += "unshare -rn ";
        }
        command += std::string(QUORVANE_EXECUTABLE) + " --headless --data-dir " + shellQuoted(dataFolder().string())
            + " --seed 7 --taps " + shellQuoted(flowFixture(fixture)) + " --seconds " + std::to_string(seconds);
        const std::filesystem::path output = temporaryDirectory() / (fixture + ".log");
        command += " > " + shellQuoted(output.string()) + " 2>&1";
        const int status = std::system(command.c_str());
        GameRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(output);
        std::stringstream text;
        text << in.rdbuf();
        run.log = text.str();
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(errorLines(run.log), std::vector<std::string>{}) << run.log;
        std::string lower = run.log;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_EQ(lower.find("parent@example.com"), std::string::npos) << "an address in the log";
        return run;
    }

    // The web-analytics actions under "Parent", from the press on the reports button.
    std::vector<std::string> parentActions() const
    {
        std::vector<std::string> actions;
        std::ifstream log(dataFolder() / "services" / "web-analytics.log");
        for (std::string line; std::getline(log, line);) {
            const auto hit = nlohmann::json::parse(line, nullptr, false);
            if (hit.is_object() && hit.value("tracker", "") == "Numblewick" && hit.value("category", "") == "Parent") {
                actions.push_back(hit.value("action", ""));
            }
        }
        const auto pressed = std::find(actions.begin(), actions.end(), "HomeShowReportClicked");
        return std::vector<std::string>(pressed, actions.end());
    }

    static bool offlineRunsAvailable() { return std::system("unshare -rn true > /dev/null 2>&1") == 0; }

    LoopbackServer server;

private:
    // Put back after each test; a test may set the zone.
    test::ScopedTimeZone timeZone;
};

TEST_F(OutwardPagesFlowsTest, SupportCopiesTheDeviceTextToTheClipboard)
{
    const GameRun run = play("support-from-home.taps", 11);
    EXPECT_EQ(parentActions(),
              (std::vector<std::string>{"HomeShowReportClicked", "Start", "Reporting", "FeedbackClearedAgeGate",
                                        "Feedback", "End"}));
    std::ifstream file(dataHome() / "quorvane-shared" / "general.pasteboard");
    const auto pasteboard = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(pasteboard.is_object()) << run.log;
    const auto text = Base64::decode(pasteboard["items"].value("public.utf8-plain-text", ""));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rfind("AppName: ", 0), 0u) << *text;
    EXPECT_NE(text->find("\nOS Version: "), std::string::npos) << *text;
    // The clipboard a person pastes from (a stand-in without a window) took
    // the same text, not only the pasteboard file.
    EXPECT_NE(
        run.log.find("The clipboard (no window: a stand-in) now holds " + std::to_string(text->size()) + " bytes"),
        std::string::npos)
        << run.log;
}

TEST_F(OutwardPagesFlowsTest, SubscribeSignsATypedAddressUpAndAsksForConfirmation)
{
    test::ScopedTimeZone::set("Asia/Kolkata");
    const GameRun run = play("subscribe-from-home.taps", 13);
    EXPECT_NE(run.log.find("Showing the alert \"Confirmation Required\""), std::string::npos) << run.log;
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u) << run.log;
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].path, std::string("/") + kAccount + "/subscriber-user-to-list");
    // Stored lower-cased, synced once the queue accepted the sign-up.
    std::ifstream defaults(dataFolder() / "UserDefaults.json");
    const auto stored = nlohmann::json::parse(defaults, nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored.value("EmailSubscriptions", ""),
              R"({"subscriptions":[{"email":"parent@example.com","isSynced":1,"offer":true}]})");
    const auto actions = parentActions();
    EXPECT_NE(std::find(actions.begin(), actions.end(), "ContactUs"), actions.end());
    EXPECT_NE(std::find(actions.begin(), actions.end(), "EmailReportSubscribed"), actions.end());
}

// A refused address tells the parent what is wrong with it; the mended one,
// under a top-level domain longer than four letters, is signed up.
TEST_F(OutwardPagesFlowsTest, ARefusedAddressSaysWhyAndTheMendedOneIsSignedUp)
{
    test::ScopedTimeZone::set("Asia/Kolkata");
    const GameRun run = play("subscribe-refused-then-corrected.taps", 17);
    const auto refused = run.log.find("is refused: The address must end with a domain such as .com");
    ASSERT_NE(refused, std::string::npos) << run.log;
    const auto invalid = run.log.find("Showing the alert \"Invalid Email\"");
    EXPECT_NE(invalid, std::string::npos) << run.log;
    const auto confirm = run.log.find("Showing the alert \"Confirmation Required\"");
    ASSERT_NE(confirm, std::string::npos) << run.log;
    EXPECT_LT(invalid, confirm);
    EXPECT_EQ(run.log.find("ann@"), std::string::npos) << "an address in the log";
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u) << "only the mended address is signed up\n" << run.log;
    EXPECT_EQ(received[0].path, std::string("/") + kAccount + "/subscriber-user-to-list");
    std::ifstream defaults(dataFolder() / "UserDefaults.json");
    const auto stored = nlohmann::json::parse(defaults, nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored.value("EmailSubscriptions", ""),
              R"({"subscriptions":[{"email":"ann@example.family","isSynced":1,"offer":true}]})");
}

// The Subscribe tab is behind the gate already: "Rate Us!" on it asks the
// store straight away, with no second gate between, and the parent is told
// that this computer has no store.
TEST_F(OutwardPagesFlowsTest, RateUsOnTheSubscribePageGoesToTheStoreWithoutASecondGate)
{
    test::ScopedTimeZone::set("Asia/Kolkata");
    const GameRun run = play("subscribe-rate-us.taps", 11);
    EXPECT_EQ(flows::screensEntered(run.log),
              (std::vector<std::string>{"Home", "ParentScene", "NumericParentalGateScene"}))
        << "one gate, for the tab";
    const auto lines = flows::linesFrom(run.log, "ENTERING the scene: NumericParentalGateScene");
    const auto store = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Store review page of app") != std::string::npos;
    });
    ASSERT_NE(store, lines.end()) << "the store is asked after the tab's gate\n" << run.log;
    EXPECT_NE(std::find_if(store, lines.end(),
                           [](const std::string& line) {
                               return line.find("Showing the alert \"No App Store\"") != std::string::npos;
                           }),
              lines.end())
        << "the parent is told there is no store here\n"
        << run.log;
    const auto actions = parentActions();
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "ContactUsClearedAgeGate"), 1);
    std::vector<std::string> setup;
    std::ifstream log(dataFolder() / "services" / "web-analytics.log");
    for (std::string line; std::getline(log, line);) {
        const auto hit = nlohmann::json::parse(line, nullptr, false);
        if (hit.is_object() && hit.value("category", "") == "Setup") {
            setup.push_back(hit.value("action", ""));
        }
    }
    EXPECT_NE(std::find(setup.begin(), setup.end(), "RateUsContactUsClicked"), setup.end());
    EXPECT_EQ(std::find(setup.begin(), setup.end(), "RateUsClearedAgeGate"), setup.end());
}

// The queue refuses the sign-up: the parent is told the address is saved
// and the sign-up will go again, not to look for a link that was never sent.
TEST_F(OutwardPagesFlowsTest, ARefusedSignUpSaysTheAddressIsSavedNotThatALinkWasSent)
{
    test::ScopedTimeZone::set("Asia/Kolkata");
    server.answerWith(500);
    const GameRun run = play("subscribe-from-home.taps", 13);
    EXPECT_NE(run.log.find("Showing the alert \"Address Saved\""), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Confirmation Required"), std::string::npos) << run.log;
    const auto received = server.received();
    ASSERT_FALSE(received.empty()) << run.log;
    EXPECT_EQ(received[0].path, std::string("/") + kAccount + "/subscriber-user-to-list");
    std::ifstream defaults(dataFolder() / "UserDefaults.json");
    const auto stored = nlohmann::json::parse(defaults, nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored.value("EmailSubscriptions", ""),
              R"({"subscriptions":[{"email":"parent@example.com","isSynced":0,"offer":true}]})");
}

TEST_F(OutwardPagesFlowsTest, PrintablesWithNoNetworkSaysSoAndFetchesNothing)
{
    if (!offlineRunsAvailable()) {
        GTEST_SKIP() << "no network namespaces here";
    }
    const GameRun run = play("printables-offline.taps", 12, true);
    EXPECT_NE(run.log.find("Showing the alert \"No Internet Connectivity\""), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Web view loads"), std::string::npos);
    EXPECT_EQ(parentActions(),
              (std::vector<std::string>{"HomeShowReportClicked", "Start", "Reporting", "PrintablesClearedAgeGate",
                                        "Printables", "End"}));
    // "Ok" closed the alert, so the back arrow took the parent home.
    EXPECT_NE(run.log.rfind("ENTERING the scene: Home"), run.log.find("ENTERING the scene: Home")) << run.log;
}

} // namespace
} // namespace quorvane::outwardflows
