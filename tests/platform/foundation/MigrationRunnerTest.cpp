// The migration runner: version order, which steps are due on a fresh and an
// upgraded installation, declaration errors, and steps whose work is queued
// and recorded only once it has run.
#include "platform/foundation/MigrationRunner.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/UserDefaults.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

// The running release. A fresh installation records it as its initial version, and a step newer
// than it is rejected when declared.
constexpr const char* kRelease = "10.3";

class MigrationRunnerTest : public TestEnvironment {
protected:
    UserDefaults& defaults() { return UserDefaults::standardUserDefaults(); }

    // An installation that first ran the runner under `initial`.
    void installedUnder(const std::string& initial, const std::string& last = {})
    {
        // Stored and synchronized before any runner is built, so the runner reads these values as
        // an earlier launch would have left them.
        defaults().setString(MigrationRunner::kInitialVersionKey, initial);
        if (!last.empty()) {
            defaults().setString(MigrationRunner::kLastVersionKey, last);
        }
        ASSERT_TRUE(defaults().synchronize());
    }

    // The steps of the game's history, each appending its version to `ran`
    // when it runs.
    void declareAll(MigrationRunner& runner)
    {
        // Listed in ascending order by compareVersions. For example, "2.50.2-1" comes after
        // "2.33", and "2.53.1-3" comes before "2.53.11". The last step equals kRelease.
        for (const char* version : {"2.29", "2.32-3", "2.33", "2.50.2-1", "2.53.1-1", "2.53.1-2", "2.53.1-3", "2.53.11",
                                    "2.53.15", "2.53.17", "2.53.18", "5.2", "10.3"}) {
            runner.migrateToVersion(version, [this, version] { ran.push_back(version); });
        }
    }

    // As a new process would see the stored values.
    static void restart() { UserDefaults::resetStandardForTesting(); }

    std::vector<std::string> ran;
};

TEST_F(MigrationRunnerTest, VersionsCompareTheirNumbersAsNumbers)
{
    struct Case {
        const char* left;
        const char* right;
        int order;
    };
    // Parts compare as numbers: "2.9" < "2.10" and "2.05" == "2.5". A suffixed version sorts after
    // its bare release ("2.53.1" < "2.53.1-1"), and suffixes compare numerically ("2.53.1-10" >
    // "2.53.1-9").
    const Case cases[] = {
        {"2.9", "2.10", -1},        {"2.53.1-1", "2.53.1-2", -1}, {"2.53.1-2", "2.53.11", -1},
        {"2.53.11", "2.53.1-3", 1}, {"2.50.2-1", "2.33", 1},      {"2.53.1", "2.53.1-1", -1},
        {"2.20", "2.29", -1},       {"10.3", "2.53.18", 1},       {"10.3", "10.3", 0},
        {"2.05", "2.5", 0},         {"5.2", "5.10", -1},          {"2.53.1-10", "2.53.1-9", 1},
    };
    for (const Case& c : cases) {
        const int order = MigrationRunner::compareVersions(c.left, c.right);
        // Only the sign of the result is compared, since compareVersions may return any negative
        // or positive value. Each case is also checked with the arguments swapped.
        EXPECT_EQ((order > 0) - (order < 0), c.order) << c.left << " vs " << c.right;
        const int reverse = MigrationRunner::compareVersions(c.right, c.left);
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.order) << c.right << " vs " << c.left;
    }
}

TEST_F(MigrationRunnerTest, StepVersionsHaveTheirForm)
{
    for (const char* valid : {"2.29", "2.32-3", "10.3", "2.53.1-2", "1.2.3.4", "99.99-99"}) {
        EXPECT_TRUE(MigrationRunner::isValidStepVersion(valid)) << valid;
    }
    // The cases reject empty parts, a lone number, a three-digit part ("2.123", "2.3-123"), more
    // than one suffix, letters, and a trailing space.
    for (const char* invalid : {"", "2", "2.", ".2", "2.123", "2.3-", "2.3-123", "2.3-1-2", "a.b", "2.3 ", "2..3"}) {
        EXPECT_FALSE(MigrationRunner::isValidStepVersion(invalid)) << invalid;
    }
    // releaseOf drops the "-suffix" and leaves a bare version unchanged.
    EXPECT_EQ(MigrationRunner::releaseOf("2.53.1-2"), "2.53.1");
    EXPECT_EQ(MigrationRunner::releaseOf("5.2"), "5.2");
}

TEST_F(MigrationRunnerTest, AFreshInstallationRunsNoStepThenOrLater)
{
    {
        MigrationRunner runner(kRelease);
        // With no stored initial version, the runner takes kRelease as the initial version.
        EXPECT_EQ(runner.initialVersion(), kRelease);
        declareAll(runner);
    }
    restart();
    MigrationRunner again(kRelease);
    declareAll(again);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(again.initialVersion(), kRelease);
    // No step runs on a fresh installation, so no last version is recorded.
    EXPECT_FALSE(again.lastVersion());
}

TEST_F(MigrationRunnerTest, AnUpgradeRunsTheNewerStepsOnceInOrder)
{
    // The stored last version is 2.53.11, so only steps after it are due. The 2.53.1-x steps sort
    // before 2.53.11 and are skipped.
    installedUnder("2.20", "2.53.11");
    {
        MigrationRunner runner(kRelease);
        declareAll(runner);
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"2.53.15", "2.53.17", "2.53.18", "5.2", "10.3"}));

    // Recorded on disk at once: the next launch runs nothing.
    restart();
    ran.clear();
    MigrationRunner next(kRelease);
    declareAll(next);
    EXPECT_TRUE(ran.empty());
    // The last version is the newest step run, and the initial version stays as it was first
    // stored.
    EXPECT_EQ(next.lastVersion(), "10.3");
    EXPECT_EQ(next.initialVersion(), "2.20");
}

TEST_F(MigrationRunnerTest, StepsAfterTheInitialVersionRunEvenWithoutALastOne)
{
    // With no last version, the initial version 2.53.1 decides which steps are due. Each step
    // after it runs, including the 2.53.1 suffixed ones.
    installedUnder("2.53.1");
    MigrationRunner runner(kRelease);
    declareAll(runner);
    // A suffixed step comes after its release.
    EXPECT_EQ(ran,
              (std::vector<std::string>{"2.53.1-1", "2.53.1-2", "2.53.1-3", "2.53.11", "2.53.15", "2.53.17", "2.53.18",
                                        "5.2", "10.3"}));
}

TEST_F(MigrationRunnerTest, BadDeclarationsAreProgrammingErrors)
{
    const std::function<void()> nothing = [] {};
    struct Case {
        const char* name;
        std::vector<const char*> versions;
    };
    const Case cases[] = {
        {"not ascending", {"2.33", "2.32-3"}},  {"declared twice", {"5.2", "5.2"}},
        {"not a step version", {"2.3.a"}},      {"newer than the release", {"10.4"}},
        {"a later release's step", {"11.0-1"}},
    };
    for (const Case& c : cases) {
        // A fresh runner for each case, so one case's declarations cannot cause the next case's
        // error.
        MigrationRunner runner(kRelease);
        EXPECT_THROW(
            {
                for (const char* version : c.versions) {
                    runner.migrateToVersion(version, nothing);
                }
            },
            std::logic_error)
            << c.name;
    }
    // A step of the current release itself is allowed, suffix or not.
    MigrationRunner runner(kRelease);
    EXPECT_NO_THROW(runner.migrateToVersion("10.3", nothing));
    // "10.3-1" sorts after "10.3", yet it is allowed because releaseOf gives the running release.
    EXPECT_NO_THROW(runner.migrateToVersion("10.3-1", nothing));
}

TEST_F(MigrationRunnerTest, AQueuedStepCountsOnlyOnceItsWorkHasRun)
{
    installedUnder("2.20");
    std::vector<std::function<void()>> queue;
    // Passed as the third argument, the runner hands each step's work to `schedule`. The work only
    // lands in `queue` and does not run during declaration.
    const auto schedule = [&](std::function<void()> job) { queue.push_back(std::move(job)); };
    const auto declare = [&](MigrationRunner& runner) {
        for (const char* version : {"2.53.17", "5.2"}) {
            runner.migrateToVersion(
                version, [this, version] { ran.push_back(version); }, schedule);
        }
    };

    {
        MigrationRunner runner(kRelease);
        declare(runner);
        EXPECT_EQ(queue.size(), 2u);
        // Queued work does not count, so no last version is recorded.
        EXPECT_FALSE(runner.lastVersion()) << "nothing has run yet";
    }
    // The process ends before the queue runs: both steps are due again.
    queue.clear();
    restart();
    {
        MigrationRunner first(kRelease);
        declare(first);
        // Declared a second time in the same process before the queue ran:
        // each step still runs once.
        MigrationRunner second(kRelease);
        declare(second);
    }
    // Both runners queued both steps, yet running all four jobs records each version only once.
    ASSERT_EQ(queue.size(), 4u);
    for (const auto& job : queue) {
        job();
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"2.53.17", "5.2"}));
    restart();
    // After a restart, 5.2 is read back as the last version, so the last job to run stored it.
    EXPECT_EQ(MigrationRunner(kRelease).lastVersion(), "5.2");
}

TEST_F(MigrationRunnerTest, AnInstallationTreatedAsFreshRunsNoOlderStep)
{
    installedUnder("2.20", "2.33");
    MigrationRunner runner(kRelease);
    // Ignores the stored initial version 2.20 and last version 2.33. No step runs, and kRelease is
    // saved as the initial version, as a later runner reads back.
    runner.treatAsFreshInstallation();
    declareAll(runner);
    EXPECT_TRUE(ran.empty());
    restart();
    EXPECT_EQ(MigrationRunner(kRelease).initialVersion(), kRelease);
}

} // namespace
} // namespace quorvane
