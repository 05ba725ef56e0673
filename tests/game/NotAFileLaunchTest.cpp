// The game started on a data folder where something that is not a file
// stands at a name the game or SQLite writes: a symbolic link to a file
// outside the folder, or a FIFO nobody writes to. Each start must end on
// its own within a bound, keep the learner and every answer, save again,
// set the item aside with a line saying so, and leave the file outside the
// folder exactly as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using flows::GameRun;
using flows::queryFile;
using flows::runGame;
using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kStoreName = "quorvane-model.sqlite";
constexpr int kAnswers = 40;
// A start takes seconds even sanitized on a busy machine; one that waits on
// a FIFO never ends.
constexpr int kBoundSeconds = 60;

std::string wholeFileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void runSqlOnFile(const fs::path& file, const std::string& sql, const std::function<void()>& whileOpen = {})
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    if (whileOpen) {
        whileOpen();
    }
    sqlite3_close(db);
}

enum class HostileItem { Link, Fifo };

class NotAFileLaunchTest : public TestEnvironment {
protected:
    GameRun launch(const fs::path& data)
    {
        GameRun run = runGame(data, {"--seed", "3", "--seconds", "2"}, {}, {}, kBoundSeconds);
        std::cout << data.filename().string() << ": " << run.seconds << " s of wall time\n";
        return run;
    }

    // A learner with answers, kept by a clean exit (so a last good copy is
    // there to put back).
    fs::path prepared()
    {
        const fs::path data = documentsDirectory() / "prepared";
        if (fs::exists(data)) {
            return data;
        }
        EXPECT_EQ(launch(data).exitCode, 0);
        std::string inserts = "BEGIN;";
        for (int i = 0; i < kAnswers; ++i) {
            inserts += "INSERT INTO GameLog (entityId, equation, result) VALUES (" + std::to_string(i + 1) + ", '"
                + std::to_string(i % 9) + "+" + std::to_string(i % 4) + "', 1);";
        }
        runSqlOnFile(data / kStoreName, inserts + "COMMIT;");
        const GameRun cleanExit = launch(data);
        EXPECT_EQ(cleanExit.exitCode, 0) << cleanExit.log;
        learners = queryFile(data / kStoreName, "SELECT login FROM Student ORDER BY pk");
        answers = queryFile(data / kStoreName, "SELECT equation FROM GameLog ORDER BY pk");
        EXPECT_FALSE(learners.empty());
        EXPECT_EQ(answers.size(), static_cast<std::size_t>(kAnswers));
        return data;
    }

    // A log a kill left beside the store: the store's own (the trial
    // decides, no record names another), holding a change not yet copied
    // back.
    static void leaveLogOfAKill(const fs::path& data)
    {
        const fs::path store = data / kStoreName;
        std::string log;
        runSqlOnFile(store, "PRAGMA wal_autocheckpoint = 0; UPDATE Scene SET name = name",
                     [&] { log = wholeFileText(store.string() + "-wal"); });
        ASSERT_GT(log.size(), 32u);
        std::ofstream(store.string() + "-wal", std::ios::binary) << log;
        fs::remove(data / ".quorvane-model.sqlite-wal.owner");
    }

    // Whatever stands at the name now; the item `kind` put there.
    void place(const fs::path& path, HostileItem kind) const
    {
        fs::create_directories(path.parent_path());
        fs::remove(path);
        if (kind == HostileItem::Fifo) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else {
            fs::create_symlink(outside, path);
        }
    }

    // The learner and every answer, in a store the game saves to again: the
    // learner's story scenes, emptied before the launch, are made again.
    void expectLearnerKept(const fs::path& data, const GameRun& run) const
    {
        const fs::path store = data / kStoreName;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store))) << "the store is a file of the folder";
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            if (fs::is_fifo(fs::symlink_status(store.string() + suffix))) {
                // Reading the store here would wait on it too.
                ADD_FAILURE() << "a FIFO is still beside the store: " << suffix;
                return;
            }
        }
        for (const auto& learner : learners) {
            EXPECT_EQ(queryFile(store, "SELECT count(*) FROM Student WHERE login = '" + learner[0] + "'"),
                      (Rows{{"1"}}))
                << learner[0];
        }
        EXPECT_EQ(queryFile(store, "SELECT equation FROM GameLog ORDER BY pk"), answers);
        EXPECT_NE(queryFile(store, "SELECT count(*) FROM StudentScene"), (Rows{{"0"}})) << "nothing was saved";
        EXPECT_EQ(run.log.find("left untouched"), std::string::npos) << "the launch saves: " << run.log;
        EXPECT_NE(run.log.find("kept as its last good copy"), std::string::npos) << run.log;
    }

    // The item is kept under the set-aside name, as it was.
    static void expectSetAside(const fs::path& path, HostileItem kind, const std::string& log)
    {
        bool found = false;
        for (const auto& entry : fs::directory_iterator(path.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(path.filename().string() + ".not-a-file-")) {
                found = true;
                const fs::file_status status = entry.symlink_status();
                EXPECT_TRUE(kind == HostileItem::Fifo ? fs::is_fifo(status) : fs::is_symlink(status)) << name;
            }
        }
        EXPECT_TRUE(found) << "nothing set aside for " << path.filename();
        EXPECT_NE(
            log.find(path.filename().string() + " is " + (kind == HostileItem::Fifo ? "a FIFO" : "a symbolic link")),
            std::string::npos)
            << log;
    }

    void SetUp() override
    {
        TestEnvironment::SetUp();
        outside = environment().rootDirectory() / "not-the-games.txt";
        makeOutside();
    }

    void makeOutside()
    {
        std::ofstream(outside, std::ios::trunc) << "a file of someone else's\n";
        // An hour back, so a write now would show.
        fs::last_write_time(outside, fs::last_write_time(outside) - std::chrono::hours(1));
        outsideBytes = wholeFileText(outside);
        outsideWritten = fs::last_write_time(outside);
    }

    void expectOutsideUntouched() const
    {
        EXPECT_EQ(wholeFileText(outside), outsideBytes);
        EXPECT_EQ(fs::last_write_time(outside), outsideWritten);
    }

    struct Case {
        // A name in the data folder.
        const char* name;
        HostileItem kind;
        // Beside the item, before the launch.
        std::function<void(const fs::path& data)> harm;
    };

    void runCases(const std::vector<Case>& cases)
    {
        const fs::path source = prepared();
        int round = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (c.kind == HostileItem::Fifo ? " as a FIFO" : " as a link"));
            const fs::path data = documentsDirectory() / ("case-" + std::to_string(++round));
            fs::copy(source, data, fs::copy_options::recursive);
            makeOutside();
            runSqlOnFile(data / kStoreName, "DELETE FROM StudentScene");
            if (c.harm) {
                c.harm(data);
            }
            const fs::path item = data / c.name;
            place(item, c.kind);

            const GameRun run = launch(data);
            EXPECT_EQ(run.exitCode, 0) << "the start waited on the item for " << run.seconds << " s\n" << run.log;
            expectLearnerKept(data, run);
            expectSetAside(item, c.kind, run.log);
            expectOutsideUntouched();
        }
    }

    fs::path outside;
    std::string outsideBytes;
    fs::file_time_type outsideWritten;
    Rows learners;
    Rows answers;
};

TEST_F(NotAFileLaunchTest, ALinkAtANameTheGameWritesIsSetAsideAndNeverWrittenThrough)
{
    const auto cutStore = [](const fs::path& data) {
        const std::string bytes = wholeFileText(data / kStoreName);
        std::ofstream(data / kStoreName, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    };
    runCases({
        {"quorvane.log", HostileItem::Link, {}},
        {"quorvane.lock", HostileItem::Link, {}},
        {"services/crash-reports.log", HostileItem::Link, {}},
        {"quorvane-model.sqlite-journal", HostileItem::Link, {}},
        {"quorvane-model.sqlite-wal", HostileItem::Link, {}},
        {"quorvane-model.sqlite-shm", HostileItem::Link, {}},
        {".quorvane-model.sqlite-wal.owner.partial", HostileItem::Link, {}},
        // The log is copied before the store opens.
        {".quorvane-model.sqlite-wal.before-open", HostileItem::Link, leaveLogOfAKill},
        // The last good copy is put back through this name.
        {"quorvane-model.sqlite.partial", HostileItem::Link, cutStore},
    });
}

TEST_F(NotAFileLaunchTest, AFifoAtANameTheGameOpensIsSetAsideAndTheStartEndsOnItsOwn)
{
    runCases({
        {"quorvane.log", HostileItem::Fifo, {}},
        {"quorvane.lock", HostileItem::Fifo, {}},
        {"services/crash-reports.log", HostileItem::Fifo, {}},
        {"quorvane-model.sqlite-journal", HostileItem::Fifo, {}},
        // Every save would fail on it, the child not told.
        {"quorvane-model.sqlite-wal", HostileItem::Fifo, {}},
        {".quorvane-model.sqlite.room", HostileItem::Fifo, {}},
        {".quorvane-model.sqlite-wal.owner.partial", HostileItem::Fifo, {}},
        // Read to judge a log that a kill left.
        {"quorvane-model.sqlite-shm", HostileItem::Fifo, leaveLogOfAKill},
        {".quorvane-model.sqlite-wal.owner", HostileItem::Fifo, leaveLogOfAKill},
        // Written at the clean exit: no spare copy while it stayed.
        {"quorvane-model.sqlite.last-good", HostileItem::Fifo, {}},
    });
}

TEST_F(NotAFileLaunchTest, AnItemPutBackBeforeEachLaunchLeavesOneSetAsideAtItsName)
{
    const fs::path data = documentsDirectory() / "put-back";
    fs::copy(prepared(), data, fs::copy_options::recursive);
    const std::vector<std::string> names = {"quorvane-model.sqlite-wal", "quorvane-model.sqlite.last-good"};
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        for (const std::string& name : names) {
            place(data / name, HostileItem::Fifo);
        }
        const GameRun run = launch(data);
        EXPECT_EQ(run.exitCode, 0) << run.log;
        for (const std::string& name : names) {
            std::vector<fs::path> aside;
            for (const auto& entry : fs::directory_iterator(data)) {
                if (entry.path().filename().string().starts_with(name + ".not-a-file-")) {
                    aside.push_back(entry.path());
                }
            }
            ASSERT_EQ(aside.size(), 1u) << name << "\n" << run.log;
            EXPECT_TRUE(fs::is_fifo(fs::symlink_status(aside[0]))) << aside[0];
        }
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data / "quorvane-model.sqlite.last-good")));
    }
    expectOutsideUntouched();
}

TEST_F(NotAFileLaunchTest, AFolderWhereSqliteKeepsAFileLeavesTheStoreAsItIs)
{
    const fs::path data = documentsDirectory() / "folder";
    fs::copy(prepared(), data, fs::copy_options::recursive);
    const std::string before = wholeFileText(data / kStoreName);
    fs::remove(data / "quorvane-model.sqlite-wal");
    fs::create_directories(data / "quorvane-model.sqlite-wal" / "inside");
    const GameRun run = launch(data);

    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("quorvane-model.sqlite-wal is a folder, not a file"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("Alert \"Playing without saving\""), std::string::npos) << run.log;
    EXPECT_TRUE(fs::is_directory(data / "quorvane-model.sqlite-wal" / "inside")) << "a folder is left where it is";
    EXPECT_EQ(wholeFileText(data / kStoreName), before);
}

TEST_F(NotAFileLaunchTest, AReadOnlyFolderIsToldOnceAsItIs)
{
    const fs::path data = documentsDirectory() / "read-only";
    fs::copy(prepared(), data, fs::copy_options::recursive);
    const std::string before = wholeFileText(data / kStoreName);
    fs::permissions(data, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const GameRun run = launch(data);
    fs::permissions(data, fs::perms::owner_write, fs::perm_options::add);

    EXPECT_EQ(run.exitCode, 0) << run.log;
    // One line says which copy is played on: the learners', not the seed.
    const std::vector<std::string> lines = flows::linesFrom(run.log, "is left untouched");
    ASSERT_FALSE(lines.empty()) << run.log;
    EXPECT_NE(lines[0].find("the folder " + data.string() + " is read-only"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("shows the learners of that file"), std::string::npos) << lines[0];
    EXPECT_EQ(run.log.find("copy of the seed"), std::string::npos) << run.log;
    EXPECT_EQ(wholeFileText(data / kStoreName), before);
}

} // namespace
} // namespace quorvane
