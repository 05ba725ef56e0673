// The game started again and again on a data folder where another program
// puts a file of its own at the store's name: an SQLite file with a Student
// table of its own shape, one row and a 2 MB blob. Each start must put the
// learner back from the last good copy, and the files set aside must not
// pile up: another program's file holds no learner of the game, however its
// table is named.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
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

constexpr const char* kForeignStoreName = "quorvane-model.sqlite";
constexpr int kForeignFiles = 10;
constexpr std::uintmax_t kForeignBlobBytes = 2 * 1024 * 1024;

void writeForeignFile(const fs::path& file, int number)
{
    fs::remove(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string sql = "CREATE TABLE Student (pk INTEGER PRIMARY KEY, login TEXT, pad BLOB);"
                            "INSERT INTO Student (login, pad) VALUES ('stranger-"
        + std::to_string(number) + "', zeroblob(" + std::to_string(kForeignBlobBytes) + "))";
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

std::uintmax_t foreignFolderBytes(const fs::path& folder)
{
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && !entry.is_symlink()) {
            bytes += entry.file_size();
        }
    }
    return bytes;
}

class ForeignStoreLaunchTest : public TestEnvironment {
protected:
    GameRun launch(const fs::path& data)
    {
        GameRun run = runGame(data, {"--seed", "3", "--seconds", "2"});
        EXPECT_EQ(run.exitCode, 0) << run.log;
        return run;
    }
};

TEST_F(ForeignStoreLaunchTest, AnotherProgramsFilesPutAtTheStoresNameOneAfterAnotherDoNotPileUp)
{
    const fs::path data = documentsDirectory() / "foreign";
    ASSERT_EQ(launch(data).exitCode, 0);
    const fs::path store = data / kForeignStoreName;
    const Rows learners = queryFile(store, "SELECT login FROM Student ORDER BY pk");
    ASSERT_FALSE(learners.empty());
    ASSERT_EQ(launch(data).exitCode, 0) << "a clean exit keeps the last good copy";
    const std::uintmax_t before = foreignFolderBytes(data);

    for (int file = 1; file <= kForeignFiles; ++file) {
        SCOPED_TRACE(file);
        writeForeignFile(store, file);
        for (const char* suffix : {"-wal", "-shm"}) {
            fs::remove(store.string() + suffix);
        }
        const GameRun run = launch(data);
        EXPECT_EQ(queryFile(store, "SELECT login FROM Student ORDER BY pk"), learners) << "put back";
        EXPECT_EQ(run.log.find("alone holds the learner stranger"), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("it holds the most learner rows (1)"), std::string::npos) << run.log;
        if (file > 3) {
            EXPECT_NE(run.log.find("is removed: it is not a store of this game"), std::string::npos) << run.log;
        }
    }

    std::size_t copies = 0;
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        copies += name.starts_with(std::string(kForeignStoreName) + ".damaged-") && !name.ends_with("-wal")
            && !name.ends_with("-shm");
    }
    // The newest three of what was set aside, as of any damage.
    EXPECT_EQ(copies, 3u);
    const std::uintmax_t after = foreignFolderBytes(data);
    std::cout << "The folder: " << before << " bytes before the foreign files, " << after << " after " << kForeignFiles
              << " of them\n";
    EXPECT_LT(after, before + 4 * kForeignBlobBytes);
}

} // namespace
} // namespace quorvane
