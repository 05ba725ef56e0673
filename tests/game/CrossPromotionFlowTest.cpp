// Our other apps reached by touch from the home screen in India, through the
// game binary: with no network, the corner button, the grown-ups' gate, the
// page that cannot load, its alert over the menu and "Ok", after which the
// menu answers again; with a page that stays on the screen, its back button
// back to the menu. The learners come from a sibling app's shared list, Mia
// active, as in HomeFlowsTest.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"
#include "support/TestEnvironment.h"

// A namespace of its own: the unity build joins this file with the other flows.
namespace quorvane::crosspromotionflow {
namespace {

using flows::errorLines;
using flows::flowFixture;
using flows::GameRun;
using flows::screensEntered;
using flows::shellQuoted;

// An HTTPS proxy on the loopback that takes the game's connection to the
// page's host and never answers, so the page stays on the screen, loading,
// as a real page would stay once loaded (the game runs none of its script).
// Connections to any other host are closed at once.
class HoldingProxy {
public:
    static constexpr const char* kHeldHost = "apps.quorvane.example";

    HoldingProxy()
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
            || ::listen(listener, 8) != 0
            || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port = ntohs(address.sin_port);
        thread = std::thread([this] { serve(); });
    }

    ~HoldingProxy()
    {
        stopping = true;
        ::shutdown(listener, SHUT_RDWR);
        ::close(listener);
        if (thread.joinable()) {
            thread.join();
        }
        for (const int held : heldConnections) {
            ::close(held);
        }
    }

    HoldingProxy(const HoldingProxy&) = delete;
    HoldingProxy& operator=(const HoldingProxy&) = delete;

    int getPort() const { return port; }
    int heldCount() const { return held; }

private:
    void serve()
    {
        while (!stopping) {
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            // The request's head: "CONNECT host:443 HTTP/1.1" and its headers.
            std::string head;
            char buffer[512];
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < 4096) {
                const ssize_t read = ::recv(connection, buffer, sizeof(buffer), 0);
                if (read <= 0) {
                    break;
                }
                head.append(buffer, static_cast<std::size_t>(read));
            }
            if (head.find(kHeldHost) != std::string::npos) {
                heldConnections.push_back(connection);
                ++held;
            } else {
                ::close(connection);
            }
        }
    }

    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> held{0};
    std::vector<int> heldConnections;
    std::thread thread;
};

class CrossPromotionFlowTest : public TestEnvironment {
protected:
    std::filesystem::path dataFolder() const { return documentsDirectory() / "game"; }
    std::filesystem::path dataHome() const { return temporaryDirectory() / "data-home"; }

    // Plays the fixture on seed 7 in India, in a network namespace of its
    // own (only the loopback, down: no network at all).
    GameRun playOffline(const std::string& fixture, int seconds)
    {
        flows::shareLearners(dataHome() / "quorvane-shared");
        const std::filesystem::path output = temporaryDirectory() / (fixture + ".log");
        const std::string command = "TZ=Asia/Kolkata XDG_DATA_HOME=" + shellQuoted(dataHome().string())
            + " unshare -rn " + QUORVANE_EXECUTABLE + " --headless --data-dir " + shellQuoted(dataFolder().string())
            + " --seed 7 --taps " + shellQuoted(flowFixture(fixture)) + " --seconds " + std::to_string(seconds) + " > "
            + shellQuoted(output.string()) + " 2>&1";
        const int status = std::system(command.c_str());
        GameRun run;
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(output);
        std::stringstream text;
        text << in.rdbuf();
        run.log = text.str();
        return run;
    }

    // "category/action" of every web-analytics event and "screen name" of
    // every screen view, as the game's own tracker sent them.
    std::vector<std::string> webAnalytics(const std::string& category) const
    {
        std::vector<std::string> hits;
        std::ifstream log(dataFolder() / "services" / "web-analytics.log");
        for (std::string line; std::getline(log, line);) {
            const auto hit = nlohmann::json::parse(line, nullptr, false);
            if (!hit.is_object() || hit.value("tracker", "") != "Numblewick") {
                continue;
            }
            if (hit.value("event", "") == "screenview") {
                const std::string name = hit["fields"].value("screenName", "");
                if (name == category) {
                    hits.push_back("screen " + name);
                }
            } else if (hit.value("category", "") == category) {
                hits.push_back(category + "/" + hit.value("action", ""));
            }
        }
        return hits;
    }

    // Plays the fixture on seed 7 in India, every HTTPS request through the proxy.
    GameRun playThrough(const HoldingProxy& proxy, const std::string& fixture, int seconds)
    {
        flows::shareLearners(dataHome() / "quorvane-shared");
        const std::string address = "http://127.0.0.1:" + std::to_string(proxy.getPort());
        return flows::runGame(dataFolder(),
                              {"--seed", "7", "--taps", flowFixture(fixture), "--seconds", std::to_string(seconds)},
                              dataHome(), "TZ=Asia/Kolkata https_proxy=" + address + " HTTPS_PROXY=" + address);
    }

    static bool offlineRunsAvailable() { return std::system("unshare -rn true > /dev/null 2>&1") == 0; }
};

TEST_F(CrossPromotionFlowTest, OurAppsBehindTheGateWithNoNetworkSaysSoOverTheMenu)
{
    if (!offlineRunsAvailable()) {
        GTEST_SKIP() << "no network namespaces here";
    }
    const GameRun run = playOffline("our-apps-offline.taps", 11);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(errorLines(run.log), std::vector<std::string>{}) << run.log;
    EXPECT_EQ(webAnalytics("CrossPromoteFlow"),
              (std::vector<std::string>{"CrossPromoteFlow/OurAppsClicked", "CrossPromoteFlow/OurAppsGateCleared",
                                        "CrossPromoteFlow/OurAppsClicked"}));
    EXPECT_EQ(webAnalytics("CrossPromotion"),
              (std::vector<std::string>{"screen CrossPromotion", "CrossPromotion/PageNotLoaded"}));
    EXPECT_NE(run.log.find("Web view loads GET apps.quorvane.example/crosspromotion/view/apps.html"), std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("Showing the alert \"No Internet Connectivity\""), std::string::npos) << run.log;
    // The script's wait comes after the page was asked for, so the alert is
    // up before its "Ok" is tapped, however slowly the failure comes.
    const std::size_t waited = run.log.find("Scripted wait at 8 s: every request is answered");
    EXPECT_NE(waited, std::string::npos) << run.log;
    EXPECT_LT(run.log.find("Web view loads GET"), waited) << run.log;
    // The gate, the menu again under the alert, and after "Ok" the menu's
    // corner button opens a second gate.
    EXPECT_EQ(screensEntered(run.log),
              (std::vector<std::string>{"Home", "NumericParentalGateScene", "Home", "NumericParentalGateScene"}))
        << run.log;
}

TEST_F(CrossPromotionFlowTest, ThePageShownIsLeftByItsBackButton)
{
    const HoldingProxy proxy;
    ASSERT_NE(proxy.getPort(), 0);
    const GameRun run = playThrough(proxy, "our-apps-back.taps", 11);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(errorLines(run.log), std::vector<std::string>{}) << run.log;
    EXPECT_GE(proxy.heldCount(), 1) << run.log;
    // The page was never answered: no failure took the game back.
    EXPECT_EQ(webAnalytics("CrossPromotion"),
              (std::vector<std::string>{"screen CrossPromotion", "CrossPromotion/BackButtonPressed"}));
    EXPECT_NE(run.log.find("Web view loads GET apps.quorvane.example/crosspromotion/view/apps.html"), std::string::npos)
        << run.log;
    // Back on the menu, whose corner button then opens a second gate.
    EXPECT_EQ(screensEntered(run.log),
              (std::vector<std::string>{"Home", "NumericParentalGateScene", "Home", "NumericParentalGateScene"}))
        << run.log;
}

} // namespace
} // namespace quorvane::crosspromotionflow
