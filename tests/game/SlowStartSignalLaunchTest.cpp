// The game binary told to stop (SIGTERM or SIGINT, as a session's end or a
// terminal would) at several moments of a slow start: a damaged store whose
// large last good copy is put back, a shared list of 750 learners to
// import. Each moment is a line of the start's log, so it does not depend on
// how fast the machine is. The game ends within seconds, as a quit does (exit
// status 0, "Stopped by a signal"), and nothing is lost: every answer is in
// the store, an import is cut only between whole saves, and the next start
// brings in the rest. The signal used to be lost: SDL's handler took it (its
// quit event is never read headless) or the default one ended the game in the
// middle of the start, and the loop cleared what was asked before it ran.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/GameRun.h"
#include "support/TestEnvironment.h"

namespace quorvane::slowstartsignal {
namespace {

namespace fs = std::filesystem;
using flows::GameProcess;
using flows::GameRun;
using flows::queryStore;
using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kStoreName = "quorvane-model.sqlite";
constexpr const char* kStopLine = "Stopped by a signal; quitting";
// Some 7 MB of store: its last good copy takes a moment to put back.
constexpr int kAnswers = 100000;
// Three saves of the import (SharedLearnerImport::kLearnersPerSave).
constexpr int kSharedLearners = 750;
constexpr int kLearnersPerSave = 250;
// From the signal to the game's end, on a busy machine under the
// sanitizers: a save of the import or the quit's copy of the store at most.
constexpr double kSecondsToEnd = 30.0;
// How long a start may take to reach the moment of a case.
constexpr double kSecondsToMoment = 120.0;

// A moment of the start, the signal sent then.
struct StopCase {
    const char* name;
    int signal;
    // The log line that marks the moment.
    const char* moment;
};

class SlowStartSignalLaunchTest : public TestEnvironment {
protected:
    fs::path folder(const std::string& name) const { return documentsDirectory() / name; }
    fs::path sharedHome(const std::string& name) const { return temporaryDirectory() / (name + "-home"); }

    // A store made by a first launch, then closed cleanly.
    fs::path preparedStore()
    {
        const fs::path prepared = folder("prepared");
        const GameRun first = flows::runGame(prepared, {"--seed", "3", "--seconds", "1"}, sharedHome("prepared"));
        EXPECT_EQ(first.exitCode, 0) << first.log;
        return prepared;
    }

    // A copy of a prepared folder, for one case.
    fs::path copyOf(const fs::path& prepared, const std::string& name)
    {
        const fs::path data = folder(name);
        fs::copy(prepared, data, fs::copy_options::recursive);
        return data;
    }

    // Starts the game in real time (it plays until told to stop), sends
    // the signal once the log shows the moment, and waits for its end;
    // `secondsToEnd` is how long that took after the signal.
    GameRun stopAt(const fs::path& data, const std::string& home, const StopCase& c, double* secondsToEnd)
    {
        GameProcess game(data, {"--seed", "3"}, sharedHome(home));
        EXPECT_TRUE(game.started());
        const auto started = std::chrono::steady_clock::now();
        const auto since = [](std::chrono::steady_clock::time_point from) {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        };
        bool reached = false;
        while (!reached && game.running() && since(started) < kSecondsToMoment) {
            reached = game.log().find(c.moment) != std::string::npos;
            if (!reached) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        EXPECT_TRUE(reached) << "the start never logged \"" << c.moment << "\"";
        const auto signalled = std::chrono::steady_clock::now();
        game.signal(c.signal);
        GameRun run = game.wait(since(started) + 2 * kSecondsToEnd);
        *secondsToEnd = since(signalled);
        std::printf("%s: ended %.2f s after the signal\n", c.name, *secondsToEnd);
        return run;
    }

    static void expectAQuitBySignal(const GameRun& run, double secondsToEnd)
    {
        EXPECT_EQ(run.exitCode, 0) << tail(run.log);
        EXPECT_LT(secondsToEnd, kSecondsToEnd);
        EXPECT_NE(run.log.find(kStopLine), std::string::npos) << tail(run.log);
    }

    // Every learner has as many rows of each kind a learner needs as the
    // first launch's own learner: a learner saved with only some of them
    // is half made.
    static void expectEveryLearnerWhole(const fs::path& data)
    {
        const Rows kinds = queryStore(data,
                                      "SELECT DISTINCT"
                                      " (SELECT count(*) FROM StudentSkillSummary x WHERE x.student = s.pk),"
                                      " (SELECT count(*) FROM StudentScene x WHERE x.student = s.pk),"
                                      " (SELECT count(*) FROM StudentLevel x WHERE x.student = s.pk)"
                                      " FROM Student s");
        ASSERT_EQ(kinds.size(), 1u) << "learners with different rows";
        for (const std::string& count : kinds[0]) {
            EXPECT_NE(count, "0");
        }
    }

    static int sharedLearnersIn(const fs::path& data)
    {
        const Rows rows = queryStore(data, "SELECT count(*) FROM Student WHERE login LIKE 'kid%'");
        return rows.empty() ? -1 : std::stoi(rows[0][0]);
    }

    static std::string tail(const std::string& log)
    {
        constexpr std::size_t kShown = 4000;
        return log.size() > kShown ? log.substr(log.size() - kShown) : log;
    }
};

void executeOn(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

TEST_F(SlowStartSignalLaunchTest, ASignalWhileTheStoreIsPutBackEndsTheGameWithEveryAnswer)
{
    const fs::path prepared = preparedStore();
    executeOn(prepared / kStoreName,
              "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                  + std::to_string(kAnswers)
                  + ") INSERT INTO GameLog (entityId, equation, result) SELECT i, (i % 20) || '+' || (i % 7), 1 "
                    "FROM n; COMMIT;");
    const GameRun clean = flows::runGame(prepared, {"--seed", "3", "--seconds", "1"}, sharedHome("prepared"));
    ASSERT_EQ(clean.exitCode, 0) << tail(clean.log);
    const std::string allAnswers = std::to_string(kAnswers);
    ASSERT_EQ(flows::queryFile(prepared / (std::string(kStoreName) + ".last-good"), "SELECT count(*) FROM GameLog"),
              (Rows{{allAnswers}}));

    const std::vector<StopCase> cases = {
        {"SIGTERM as the game starts", SIGTERM, "starting; data folder"},
        {"SIGINT before the store is opened", SIGINT, "isMigrationNeeded"},
        {"SIGTERM as the damaged store is found", SIGTERM, "the store cannot be read"},
        {"SIGINT as the damaged store is found", SIGINT, "the store cannot be read"},
    };
    int index = 0;
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = copyOf(prepared, "restore-" + std::to_string(index++));
        fs::resize_file(data / kStoreName, 100000);
        fs::remove(data / (std::string(kStoreName) + "-wal"));
        fs::remove(data / (std::string(kStoreName) + "-shm"));
        double secondsToEnd = 0.0;
        const GameRun run = stopAt(data, "prepared", c, &secondsToEnd);
        expectAQuitBySignal(run, secondsToEnd);
        EXPECT_EQ(queryStore(data, "SELECT count(*) FROM GameLog"), (Rows{{allAnswers}}));
        EXPECT_EQ(queryStore(data, "SELECT count(*) FROM Student WHERE login = 'learner'"), (Rows{{"1"}}));
    }
}

TEST_F(SlowStartSignalLaunchTest, ASignalDuringTheSharedLearnerImportEndsItBetweenWholeSaves)
{
    const fs::path prepared = preparedStore();
    std::string learners = "[";
    for (int i = 0; i < kSharedLearners; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "Kid%04d", i);
        learners += std::string(i == 0 ? "" : ",") + R"({"name":")" + name + R"(","grade":"G1","active":)"
            + (i == 0 ? "true" : "false") + R"(,"deleted":false})";
    }
    learners += "]";
    flows::shareLearners(sharedHome("shared") / "quorvane-shared", learners);

    const std::vector<StopCase> cases = {
        {"SIGTERM as the shared list is read", SIGTERM, "in the shared learner list"},
        {"SIGINT after the first save of the import", SIGINT, "Imported 250 new learners from the shared list so far"},
    };
    int index = 0;
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = copyOf(prepared, "import-" + std::to_string(index++));
        double secondsToEnd = 0.0;
        const GameRun run = stopAt(data, "shared", c, &secondsToEnd);
        expectAQuitBySignal(run, secondsToEnd);
        EXPECT_EQ(flows::errorLines(run.log), std::vector<std::string>{});
        const int imported = sharedLearnersIn(data);
        std::printf("%s: %d of %d learners imported\n", c.name, imported, kSharedLearners);
        EXPECT_EQ(imported % kLearnersPerSave, 0) << imported << " learners: a save cut in the middle";
        expectEveryLearnerWhole(data);

        // The next start brings in the rest.
        const GameRun next = flows::runGame(data, {"--seed", "3", "--seconds", "1"}, sharedHome("shared"));
        EXPECT_EQ(next.exitCode, 0) << tail(next.log);
        EXPECT_EQ(sharedLearnersIn(data), kSharedLearners);
        expectEveryLearnerWhole(data);
    }
}

} // namespace
} // namespace quorvane::slowstartsignal
