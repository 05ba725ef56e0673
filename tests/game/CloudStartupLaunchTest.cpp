// The game binary's launch brings the realtime database up on its
// background thread: the start-up's console lines come in their order and
// end with the last one, and the client's service log shows each step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

class CloudStartupLaunchTest : public TestEnvironment {};

TEST_F(CloudStartupLaunchTest, ALaunchStartsTheDatabaseAndLogsEachStep)
{
    const std::filesystem::path data = temporaryDirectory() / "launch";
    const flows::GameRun run = flows::runGame(data, {"--seconds", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(flows::errorLines(run.log).empty()) << run.log;

    const std::vector<std::string> steps = {
        "Initialized Firebase App.",
        "Initialize Firebase Auth and Firebase Database.",
        "Attempt to initialize Firebase Auth.",
        "Attempt to initialize Firebase Database.",
        "Successfully initialized Firebase Auth and Firebase Database.",
        "Auth: Signed in anonymously.",
        "Setting the persistance on the database!!.",
        "FInished initializing the Firebase App.",
    };
    std::size_t from = 0;
    for (const std::string& step : steps) {
        SCOPED_TRACE(step);
        const std::size_t found = run.log.find("] " + step + "\n", from);
        ASSERT_NE(found, std::string::npos) << "missing or out of order";
        from = found;
    }

    std::ifstream serviceLog(data / "services" / "realtime-database.log");
    std::vector<std::string> events;
    for (std::string line; std::getline(serviceLog, line);) {
        events.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
    }
    const std::vector<std::string> expected = {"createApp", "initializeModules", "signInAnonymously", "persistence"};
    EXPECT_EQ(events, expected);
}

} // namespace
} // namespace quorvane
