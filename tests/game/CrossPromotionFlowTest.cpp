// Our other apps reached by touch from the home screen in India, through the
// game binary with no network: the corner button, the grown-ups' gate, the
// page that cannot load, its alert over the menu and "Ok", after which the
// menu answers again. The learners come
// from a sibling app's shared list, Mia active, as in HomeFlowsTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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
    // The gate, the menu again under the alert, and after "Ok" the menu's
    // corner button opens a second gate.
    EXPECT_EQ(screensEntered(run.log),
              (std::vector<std::string>{"Home", "NumericParentalGateScene", "Home", "NumericParentalGateScene"}))
        << run.log;
}

} // namespace
} // namespace quorvane::crosspromotionflow
