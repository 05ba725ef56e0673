// The game binary with thousands of unsent e-mail sign-ups in its settings
// (a file no version of ours writes: the parent has one address), in India,
// the queue a loopback fake answering each: a launch sends a bounded number
// of them and writes the list once a batch, and a SIGTERM ends the game at
// once however many wait. Each used to rewrite the 213 KB settings file at
// every answer (822 MB in two minutes) and held a SIGTERM for minutes.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"
#include "support/LoopbackServer.h"
#include "support/TestEnvironment.h"

namespace quorvane::pendingsignups {
namespace {

namespace fs = std::filesystem;
using flows::GameProcess;
using flows::GameRun;
using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kSignUpPath = "/123456789012/subscriber-user-to-list";
constexpr int kStoredSignUps = 3000;
// What one launch may send (EmailSubscriptionManager), and what it may
// write: the game's own files and log of a short run take about 1 MB, and
// each write of this list 213 KB.
constexpr std::size_t kSignUpsPerLaunch = 20;
constexpr std::int64_t kMaxBytesWritten = 8 * 1024 * 1024;
// A SIGTERM ends the game's loop within this; the game has then saved and
// ended within the second bound, on a busy machine under the sanitizers
// (beside 16 busy loops on 8 cores and other builds the loop took 14 s).
// The stop line proves the signal, not the time, ended the loop: the run
// asks for an hour of game time.
constexpr double kSecondsToStop = 60.0;
constexpr double kSecondsToEnd = 90.0;
constexpr const char* kStopLine = "Stopped by a signal; quitting";

class PendingSignUpsLaunchTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        flows::shareLearners(sharedHome() / "quorvane-shared");
        fs::create_directories(data());
        std::ofstream(data() / "deployment.json")
            << nlohmann::json{{"queueEndpoint", server.url()}, {"queueAccount", "123456789012"},
                              {"groupingId", "1234"},          {"supportAddress", "help@example.org"},
                              {"unsubscribeListId", "list-7"}, {"requestTimeoutSeconds", 5}}
                   .dump();
        nlohmann::json subscriptions = nlohmann::json::array();
        for (int i = 0; i < kStoredSignUps; ++i) {
            subscriptions.push_back(
                {{"email", "parent" + std::to_string(i) + "@example.com"}, {"offer", true}, {"isSynced", 0}});
        }
        std::ofstream(data() / "UserDefaults.json")
            << nlohmann::json{{"EmailSubscriptions", nlohmann::json{{"subscriptions", subscriptions}}.dump()}}.dump();
        ASSERT_GT(fs::file_size(data() / "UserDefaults.json"), 200u * 1024u);
    }

    fs::path data() const { return documentsDirectory() / "game"; }
    fs::path sharedHome() const { return temporaryDirectory() / "home"; }

    GameProcess start(int seconds) const
    {
        return GameProcess(data(), {"--seconds", std::to_string(seconds)}, sharedHome(), {"TZ=Asia/Kolkata"});
    }

    std::size_t signUpsReceived() const
    {
        std::size_t count = 0;
        for (const auto& request : server.received()) {
            count += request.path == kSignUpPath ? 1 : 0;
        }
        return count;
    }

    // The stored list: how many there are, signed up and verified.
    struct Stored {
        std::size_t all = 0;
        std::size_t synced = 0;
        std::size_t verified = 0;
    };
    Stored stored() const
    {
        std::ifstream in(data() / "UserDefaults.json");
        const auto settings = nlohmann::json::parse(in, nullptr, false);
        Stored counts;
        if (!settings.is_object() || !settings.contains("EmailSubscriptions")) {
            return counts;
        }
        const auto list = nlohmann::json::parse(settings["EmailSubscriptions"].get<std::string>(), nullptr, false);
        for (const auto& subscription : list.value("subscriptions", nlohmann::json::array())) {
            ++counts.all;
            counts.synced += subscription.value("isSynced", 0) == 1 ? 1 : 0;
            counts.verified += subscription.value("isVerified", 0) == 1 ? 1 : 0;
        }
        return counts;
    }

    void expectTheLearnerAndTheListIntact() const
    {
        EXPECT_EQ(flows::queryStore(data(), "SELECT count(*) FROM Student WHERE login = 'mia'"), (Rows{{"1"}}));
        const Stored list = stored();
        EXPECT_EQ(list.all, static_cast<std::size_t>(kStoredSignUps)) << "no sign-up lost";
        EXPECT_LE(list.synced, kSignUpsPerLaunch);
    }

    // The pending sign-ups go once the game sees a network interface up.
    static bool sawTheNetwork(const std::string& log)
    {
        return log.find("Network available doing the pending subscriptions!") != std::string::npos;
    }

    static std::string tail(const std::string& log)
    {
        constexpr std::size_t kShown = 4000;
        return log.size() > kShown ? log.substr(log.size() - kShown) : log;
    }

    LoopbackServer server;
};

// A launch of 40 s of game time, the queue answering every sign-up: the
// launch's share goes, the list is written a few times, not at each answer.
TEST_F(PendingSignUpsLaunchTest, ALaunchSendsItsShareAndWritesTheListOnceABatch)
{
    GameProcess game = start(40);
    ASSERT_TRUE(game.started());
    const GameRun run = game.wait(180.0);
    std::printf("%d pending sign-ups: %.1f s, %.1f s of CPU, %lld bytes written\n", kStoredSignUps, run.seconds,
                run.cpuSeconds, static_cast<long long>(run.bytesWritten));
    ASSERT_EQ(run.exitCode, 0) << tail(run.log);
    if (!sawTheNetwork(run.log)) {
        GTEST_SKIP() << "no network interface here: the pending sign-ups wait for one";
    }
    EXPECT_EQ(flows::errorLines(run.log), std::vector<std::string>{});
    EXPECT_GT(signUpsReceived(), 0u);
    EXPECT_LE(signUpsReceived(), kSignUpsPerLaunch);
    EXPECT_NE(run.log.find("pending sign-ups wait for a later launch"), std::string::npos);
    if (run.bytesWritten >= 0) {
        EXPECT_LT(run.bytesWritten, kMaxBytesWritten);
    }
    expectTheLearnerAndTheListIntact();
    EXPECT_EQ(stored().verified, static_cast<std::size_t>(kStoredSignUps)) << "verified in one write";
}

// SIGTERM while the sign-ups are going: the game quits as it does when its
// time is up (the store saved, exit status 0), without waiting for the
// hour of game time it was given.
TEST_F(PendingSignUpsLaunchTest, ASigtermWhileSignUpsAreGoingEndsTheGameAtOnce)
{
    GameProcess game = start(3600);
    ASSERT_TRUE(game.started());
    const auto waitLimit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (signUpsReceived() == 0 && std::chrono::steady_clock::now() < waitLimit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (signUpsReceived() == 0 && !sawTheNetwork(game.log())) {
        GTEST_SKIP() << "no network interface here: the pending sign-ups wait for one";
    }
    ASSERT_GT(signUpsReceived(), 0u) << tail(game.log());
    const auto term = std::chrono::steady_clock::now();
    const auto sinceTerm = [term] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - term).count();
    };
    game.signal(SIGTERM);
    // The loop's end is logged as it happens; the saving quit follows.
    std::optional<double> stopped;
    while (!stopped && game.running() && sinceTerm() < 120.0) {
        if (game.log().find(kStopLine) != std::string::npos) {
            stopped = sinceTerm();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const GameRun run = game.wait(240.0);
    const double ended = sinceTerm();
    if (!stopped && run.log.find(kStopLine) != std::string::npos) {
        stopped = ended;
    }
    ASSERT_TRUE(stopped) << "the signal was not heard: " << tail(run.log);
    std::printf("the loop stopped %.2f s after SIGTERM, the game ended %.2f s after it\n", *stopped, ended);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LT(*stopped, kSecondsToStop) << tail(run.log);
    EXPECT_LT(ended, kSecondsToEnd) << tail(run.log);
    EXPECT_EQ(flows::errorLines(run.log), std::vector<std::string>{});
    expectTheLearnerAndTheListIntact();
}

} // namespace
} // namespace quorvane::pendingsignups
