#pragma once
// The fixture of sessions played by touch through the game binary from the
// home screen: Mia (logged in) and Bo made in a sibling app, a data folder
// and a shared-list folder of the test's own, and a replay that must end
// well with no error line. Flow tests add their own world on top (a
// deployment, a subscription) in their SetUp, after this one's.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/GameRun.h"
#include "support/TestEnvironment.h"

namespace quorvane::flows {

class FlowTest : public TestEnvironment {
protected:
    using Rows = std::vector<std::vector<std::string>>;

    void SetUp() override
    {
        TestEnvironment::SetUp();
        shareLearners(dataHome() / "quorvane-shared");
    }

    std::filesystem::path dataFolder() const { return documentsDirectory() / "game"; }
    // Where the game finds the learner list shared between sibling apps.
    std::filesystem::path dataHome() const { return temporaryDirectory() / "data-home"; }

    // Plays a fixture of tests/fixtures/flows on a seeded game for so many
    // seconds of game time (`more`: further arguments), and checks that it
    // ended well with no error line.
    GameRun play(const std::string& fixture, int seed, int seconds, const std::vector<std::string>& more = {})
    {
        std::vector<std::string> arguments = {"--seed",    std::to_string(seed),   "--taps", flowFixture(fixture),
                                              "--seconds", std::to_string(seconds)};
        arguments.insert(arguments.end(), more.begin(), more.end());
        GameRun run = runGame(dataFolder(), arguments, dataHome());
        std::printf("%s: %.1f s of wall time\n", fixture.c_str(), run.seconds);
        RecordProperty("wall_seconds", std::to_string(run.seconds));
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(errorLines(run.log), std::vector<std::string>{}) << run.log;
        return run;
    }

    Rows query(const std::string& sql) const { return queryStore(dataFolder(), sql); }

    static bool logHas(const GameRun& run, const std::string& text) { return run.log.find(text) != std::string::npos; }
};

} // namespace quorvane::flows
