#pragma once
// What launch tests of the learners' store do to a data folder as people
// and programs would: rounds played to a clean exit or killed once their
// answers are saved, SQL run on the files by another program, and the
// answers and learners a file holds, read as another program reads them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/GameRun.h"

namespace quorvane::flows {

using StoreRows = std::vector<std::vector<std::string>>;

inline constexpr const char* kStoreFileName = "quorvane-model.sqlite";

inline std::filesystem::path storeOf(const std::filesystem::path& data)
{
    return data / kStoreFileName;
}

inline std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs SQL on a file as another program would.
inline void executeOnFile(const std::filesystem::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// `count` answers of one play of the learner of `login`, written by another
// program, numbered from `first` (9000 or more; a hundred numbers a play):
// answers of other numbers are other sums, so the answers of two plays never
// read as the same.
inline void addAnswersOf(const std::filesystem::path& store, const std::string& login, int count, int first)
{
    const std::string learner = "(SELECT pk FROM Student WHERE login = '" + login + "')";
    const std::string play = std::to_string(900 + (first - 9000) / 100);
    std::string inserts = "BEGIN; INSERT INTO GamePlay (entityId, student, startDate) VALUES (" + play + ", " + learner
        + ", 1000); INSERT INTO GamePlaySkill (entityId, gamePlay) VALUES (" + play + ", last_insert_rowid());";
    for (int i = first; i < first + count; ++i) {
        inserts += "INSERT INTO GameLog (entityId, gamePlaySkill, student, equation, result) VALUES ("
            + std::to_string(i) + ", (SELECT max(pk) FROM GamePlaySkill), " + learner + ", '" + std::to_string(i - 9000)
            + "+1', 1);";
    }
    executeOnFile(store, inserts + "COMMIT;");
}

// Ten answers of one play of the learner of `login`, written by another
// program (numbered from 9000, so a store holds them once).
inline void addTenAnswersOf(const std::filesystem::path& store, const std::string& login)
{
    addAnswersOf(store, login, 10, 9000);
}

// Every answer of a store as what it is, in one order whatever rows hold it.
inline StoreRows answersIn(const std::filesystem::path& store)
{
    return queryFile(store,
                     "SELECT s.login, g.equation, g.result, g.duration FROM GameLog g LEFT JOIN Student s ON "
                     "s.pk = g.student ORDER BY 1, 2, 3, 4");
}

// The logins of a store's learners, in order.
inline StoreRows learnersIn(const std::filesystem::path& store)
{
    return queryFile(store, "SELECT login FROM Student ORDER BY 1");
}

// A start of the game on game time, to its clean exit.
// `environment`: assignments put before the command, as runGame takes them.
inline GameRun launchStore(const std::filesystem::path& data, std::vector<std::string> arguments = {},
                           const std::string& environment = {})
{
    arguments.insert(arguments.begin(), {"--seed", "3", "--seconds", "2"});
    GameRun run = runGame(data, arguments, {}, environment);
    EXPECT_EQ(run.exitCode, 0) << run.log;
    return run;
}

inline std::vector<std::string> practiceRoundArguments(const std::string& seed, const std::string& seconds)
{
    return {"--seed",      seed,     "--screen",
            "VortleScene", "--taps", std::string(QUORVANE_TEST_FIXTURES) + "/board/practice.taps",
            "--seconds",   seconds};
}

// A practice round to its clean exit; each seed gives other answers.
inline GameRun playPracticeRound(const std::filesystem::path& data, const std::string& seed)
{
    const std::size_t before = std::filesystem::exists(storeOf(data)) ? answersIn(storeOf(data)).size() : 0;
    GameRun run = runGame(data, practiceRoundArguments(seed, "60"));
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_GT(answersIn(storeOf(data)).size(), before) << "the round saved answers";
    return run;
}

// A query on what a running game has saved, read on a copy of its files in
// `look` so nothing of this process touches the game's.
inline StoreRows peekStore(const std::filesystem::path& data, const std::filesystem::path& look, const std::string& sql)
{
    std::filesystem::create_directories(look);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code error;
        std::filesystem::remove(look / (kStoreFileName + std::string(suffix)), error);
        std::filesystem::copy_file(storeOf(data).string() + suffix, look / (kStoreFileName + std::string(suffix)),
                                   error);
    }
    return queryFile(look / kStoreFileName, sql);
}

// A practice round killed (SIGKILL) once its first answers are saved, they
// only in the store's log; `look` is a scratch folder for peeking.
inline void killRoundOnceSaved(const std::filesystem::path& data, const std::filesystem::path& look,
                               const std::string& seed)
{
    const std::size_t before = answersIn(storeOf(data)).size();
    // A copy caught mid-write reads as nothing, never as more.
    const auto answerSaved = [&] {
        const StoreRows now = peekStore(data, look, "SELECT count(*) FROM GameLog");
        return !now.empty() && std::stoul(now[0][0]) > before;
    };
    bool killed = false;
    const GameRun round = runGameUntil(data, practiceRoundArguments(seed, "100"), answerSaved, &killed);
    ASSERT_TRUE(killed) << round.log;
    ASSERT_GT(std::filesystem::file_size(storeOf(data).string() + "-wal"), 0u) << "the answers are in the log";
}

} // namespace quorvane::flows
