// The game started on a data folder whose store something on the machine
// harmed between two sessions: the whole start (the log check, the schema
// step, the open, the version migrations) runs in the game binary, and the
// store and the log are read afterwards. The learner and every saved answer
// must still be there, and the log must say what the person was told.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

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
using flows::readConsole;
using flows::runGame;
using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kStoreName = "quorvane-model.sqlite";
// Enough answers that the store is much longer than a fresh one.
constexpr int kFlowAnswers = 300;

std::string readFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFileBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a file as another program would.
void executeOnFile(const fs::path& file, const std::string& sql, const std::function<void(sqlite3*)>& whileOpen = {})
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    if (whileOpen) {
        whileOpen(db);
    }
    sqlite3_close(db);
}

class StoreRecoveryFlowTest : public TestEnvironment {
protected:
    GameRun launch(const fs::path& data)
    {
        GameRun run = runGame(data, {"--seed", "3", "--seconds", "3"});
        std::cout << data.filename().string() << ": " << run.seconds << " s of wall time\n";
        EXPECT_EQ(run.exitCode, 0) << run.log;
        return run;
    }

    // The write-ahead log of another store: the game's seed after one change.
    std::string logOfAnotherStore()
    {
        const fs::path other = environment().rootDirectory() / "other.sqlite";
        fs::copy_file(fs::path(QUORVANE_TEST_BUNDLE) / "Assets" / "db" / kStoreName, other,
                      fs::copy_options::overwrite_existing);
        std::string log;
        executeOnFile(other, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; UPDATE Scene SET name = name",
                      [&](sqlite3*) { log = readFileBytes(other.string() + "-wal"); });
        return log;
    }

    // A round played until `count` answers are saved and killed, the
    // answers only in the store's log; the answers as the kill left them.
    Rows killedRound(const fs::path& data, int count, const std::string& seed)
    {
        const fs::path store = data / kStoreName;
        // Read on a copy of the files, so nothing of this process touches
        // the running game's.
        const fs::path peek = documentsDirectory() / ("peek-" + data.filename().string());
        const auto answersSaved = [&] {
            fs::create_directories(peek);
            for (const char* suffix : {"", "-wal", "-shm"}) {
                std::error_code error;
                fs::remove(peek / (kStoreName + std::string(suffix)), error);
                fs::copy_file(store.string() + suffix, peek / (kStoreName + std::string(suffix)), error);
            }
            return queryFile(peek / kStoreName, "SELECT count(*) FROM GameLog");
        };
        bool killed = false;
        const GameRun round = flows::runGameUntil(
            data,
            {"--seed", seed, "--screen", "VortleScene", "--taps",
             std::string(QUORVANE_TEST_FIXTURES) + "/board/practice.taps", "--seconds", "100"},
            [&] { return answersSaved() == Rows{{std::to_string(count)}}; }, &killed);
        EXPECT_TRUE(killed) << round.log;
        const fs::path snapshot = documentsDirectory() / ("snapshot-" + data.filename().string());
        fs::copy(data, snapshot, fs::copy_options::recursive);
        EXPECT_GT(fs::file_size(fs::path(store.string() + "-wal")), 0u) << "the answers are in the log";
        return queryFile(snapshot / kStoreName, "SELECT equation, result FROM GameLog ORDER BY pk");
    }
};

TEST_F(StoreRecoveryFlowTest, TheLearnerAndEveryAnswerOutliveWhatTheMachineDidToTheStore)
{
    // A first session makes the store and its learner; answers are added as
    // a round would save them; a second session ends cleanly.
    const fs::path prepared = documentsDirectory() / "prepared";
    launch(prepared);
    std::string inserts = "BEGIN;";
    for (int i = 0; i < kFlowAnswers; ++i) {
        inserts += "INSERT INTO GameLog (entityId, equation, result) VALUES (" + std::to_string(i + 1) + ", '"
            + std::to_string(i % 20) + "+" + std::to_string(i % 7) + "', 1);";
    }
    executeOnFile(prepared / kStoreName, inserts + "COMMIT;");
    const GameRun cleanExit = launch(prepared);
    EXPECT_NE(cleanExit.log.find("kept as its last good copy"), std::string::npos) << cleanExit.log;
    const Rows learners = queryFile(prepared / kStoreName, "SELECT login FROM Student ORDER BY pk");
    const Rows answers = queryFile(prepared / kStoreName, "SELECT equation, result FROM GameLog ORDER BY pk");
    ASSERT_FALSE(learners.empty());
    ASSERT_EQ(answers.size(), static_cast<std::size_t>(kFlowAnswers));
    EXPECT_EQ(queryFile(fs::path(prepared / kStoreName).string() + ".last-good", "SELECT count(*) FROM GameLog"),
              (Rows{{std::to_string(kFlowAnswers)}}));

    struct Case {
        const char* name;
        std::function<void(const fs::path& store)> harm;
        // What the log says was done, and the alert the person saw.
        std::string logLine;
        std::string alert;
        bool storeUntouched;
    };
    const std::vector<Case> cases = {
        {"the store cut in half",
         [](const fs::path& store) {
             const std::string bytes = readFileBytes(store);
             writeFileBytes(store, bytes.substr(0, bytes.size() / 2));
         },
         "put back from its last good copy",
         "Alert \"Oops!\": Something went wrong with the learners' saved data.\n\nEverything saved up to the last "
         "time Numblewick was closed is back",
         false},
        // Read as a store of version 0 to migrate: it must not go over the
        // last good copy first.
        {"the store emptied",
         [](const fs::path& store) {
             writeFileBytes(store, "");
             fs::remove(store.string() + "-wal");
             fs::remove(store.string() + "-shm");
         },
         "put back from its last good copy",
         "Alert \"Oops!\": Something went wrong with the learners' saved data.\n\nEverything saved up to the last "
         "time Numblewick was closed is back",
         false},
        {"another store's log beside it",
         [this](const fs::path& store) { writeFileBytes(store.string() + "-wal", logOfAnotherStore()); },
         "is not its own", "Alert \"Learners' data checked\": A file that did not belong", false},
        {"its StudentScene emptied", [](const fs::path& store) { executeOnFile(store, "DELETE FROM StudentScene"); },
         "story scenes of", "", false},
        {"the store read-only", [](const fs::path& store) { fs::permissions(store, fs::perms::owner_read); },
         "shows the learners of",
         "Alert \"Playing without saving\": The learners' data cannot be written: the file is read-only.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = documentsDirectory() / ("case-" + std::to_string(&c - cases.data()));
        fs::copy(prepared, data, fs::copy_options::recursive);
        const fs::path store = data / kStoreName;
        c.harm(store);
        const std::string before = readFileBytes(store);

        const GameRun run = launch(data);
        EXPECT_NE(run.log.find(c.logLine), std::string::npos) << run.log;
        if (c.alert.empty()) {
            EXPECT_EQ(run.log.find("Alert \""), std::string::npos) << "nothing lost, nothing to tell";
        } else {
            EXPECT_NE(run.log.find(c.alert), std::string::npos) << run.log;
        }
        fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write);
        if (c.storeUntouched) {
            EXPECT_EQ(readFileBytes(store), before);
        }
        for (const auto& learner : learners) {
            EXPECT_EQ(queryFile(store, "SELECT count(*) FROM Student WHERE login = '" + learner[0] + "'"),
                      (Rows{{"1"}}))
                << learner[0];
        }
        EXPECT_EQ(queryFile(store, "SELECT equation, result FROM GameLog ORDER BY pk"), answers);
        EXPECT_NE(queryFile(store, "SELECT count(*) FROM StudentScene"), (Rows{{"0"}}));
    }
}

// A round killed with its answers only in the store's log; then another
// program puts back an older record of the game's log (a restore, a sync)
// and the index of the log is gone, as a power cut can leave it. The log is
// the game's own all the same: the next start keeps the answers.
TEST_F(StoreRecoveryFlowTest, AKilledRoundsAnswersOutliveAnOlderRecordOfTheLog)
{
    const fs::path data = documentsDirectory() / "killed-round";
    const fs::path store = data / kStoreName;
    const fs::path record = data / ".quorvane-model.sqlite-wal.owner";
    launch(data);
    const std::string olderRecord = readFileBytes(record);
    ASSERT_FALSE(olderRecord.empty());
    // Read on a copy of the files, so nothing of this process touches the
    // running game's.
    const fs::path peek = documentsDirectory() / "peek";
    const auto answersSaved = [&] {
        fs::create_directories(peek);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const fs::path file = store.string() + suffix;
            std::error_code error;
            fs::remove(peek / (kStoreName + std::string(suffix)), error);
            fs::copy_file(file, peek / (kStoreName + std::string(suffix)), error);
        }
        return queryFile(peek / kStoreName, "SELECT count(*) FROM GameLog");
    };
    ASSERT_EQ(answersSaved(), (Rows{{"0"}}));

    bool killed = false;
    const GameRun round = flows::runGameUntil(
        data,
        {"--seed", "7", "--screen", "VortleScene", "--taps",
         std::string(QUORVANE_TEST_FIXTURES) + "/board/practice.taps", "--seconds", "100"},
        [&] { return answersSaved() == Rows{{"2"}}; }, &killed);
    ASSERT_TRUE(killed) << round.log;
    // The answers as the killed game left them, read from a copy of the files.
    const fs::path snapshot = documentsDirectory() / "snapshot";
    fs::copy(data, snapshot, fs::copy_options::recursive);
    const Rows answers = queryFile(snapshot / kStoreName, "SELECT equation, result FROM GameLog ORDER BY pk");
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_GT(fs::file_size(fs::path(store.string() + "-wal")), 0u) << "the answers are in the log";

    writeFileBytes(record, olderRecord);
    fs::remove(store.string() + "-shm");
    const GameRun next = launch(data);
    EXPECT_EQ(next.log.find("is not its own"), std::string::npos) << next.log;
    EXPECT_EQ(next.log.find("Alert \"Learners' data checked\""), std::string::npos) << next.log;
    for (const auto& entry : fs::directory_iterator(data)) {
        EXPECT_EQ(entry.path().filename().string().find(".foreign-"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(queryFile(store, "SELECT equation, result FROM GameLog ORDER BY pk"), answers);
}

// A log is judged by the store it belongs to. Every install's store grows
// from the same seed, so the log of another install passes every check of
// its pages, and the game writes a log's mark into every store alike; any
// program may write the application id into the game's own log.
TEST_F(StoreRecoveryFlowTest, ALogBesideTheStoreIsJudgedByTheStoreItBelongsTo)
{
    struct Case {
        const char* name;
        // Leaves a log beside the store of `data`; the answers it must hold after the next start.
        std::function<Rows(const fs::path& data)> harm;
        bool foreign;
        // Why a foreign log is not the store's, as the log line says.
        const char* why = "";
    };
    const std::vector<Case> cases = {
        {"the log of another install's store",
         [&](const fs::path& data) {
             // This learner's two answers, in the store itself.
             launch(data);
             const Rows answers = killedRound(data, 2, "7");
             launch(data);
             EXPECT_EQ(queryFile(data / kStoreName, "SELECT equation, result FROM GameLog ORDER BY pk"), answers);
             // Another child's answer, in the log of another folder's store.
             const fs::path other = data.parent_path() / (data.filename().string() + "-other");
             launch(other);
             EXPECT_EQ(killedRound(other, 1, "11").size(), 1u);
             fs::copy_file(other / (std::string(kStoreName) + "-wal"), data / (std::string(kStoreName) + "-wal"),
                           fs::copy_options::overwrite_existing);
             fs::remove(data / (std::string(kStoreName) + "-shm"));
             return answers;
         },
         true,
         "its salts are not those of the log the game last wrote to this store, and its frames carry another "
         "store's identity"},
        // Copies of one folder share the store's identity: the log of one,
        // applied to the other after it played on, would put its answers in
        // place of the other's.
        {"the log of a copy of the same folder",
         [&](const fs::path& data) {
             launch(data);
             const fs::path copy = data.parent_path() / (data.filename().string() + "-copy");
             fs::copy(data, copy, fs::copy_options::recursive);
             const Rows answers = killedRound(data, 2, "7");
             launch(data);
             EXPECT_EQ(queryFile(data / kStoreName, "SELECT equation, result FROM GameLog ORDER BY pk"), answers);
             EXPECT_EQ(killedRound(copy, 1, "11").size(), 1u);
             fs::copy_file(copy / (std::string(kStoreName) + "-wal"), data / (std::string(kStoreName) + "-wal"),
                           fs::copy_options::overwrite_existing);
             fs::remove(data / (std::string(kStoreName) + "-shm"));
             return answers;
         },
         true,
         "its salts are not those of the log the game last wrote to this store, and it was started on another "
         "state of the store"},
        {"the game's own log after another program wrote to it, beside an older record",
         [&](const fs::path& data) {
             launch(data);
             const fs::path record = data / ".quorvane-model.sqlite-wal.owner";
             const std::string olderRecord = readFileBytes(record);
             EXPECT_FALSE(olderRecord.empty());
             const Rows answers = killedRound(data, 2, "7");
             const fs::path log = data / (std::string(kStoreName) + "-wal");
             const auto logBytes = fs::file_size(log);
             // Closed without a checkpoint, as a program killed in turn.
             sqlite3* db = nullptr;
             EXPECT_EQ(sqlite3_open((data / kStoreName).c_str(), &db), SQLITE_OK);
             sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
             EXPECT_EQ(sqlite3_exec(db, "PRAGMA application_id = 12345", nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(db);
             EXPECT_GT(fs::file_size(log), logBytes) << "the other program's frame is in the log";
             writeFileBytes(record, olderRecord);
             fs::remove(data / (std::string(kStoreName) + "-shm"));
             return answers;
         },
         false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const fs::path data = documentsDirectory() / ("judged-log-" + std::to_string(i));
        const Rows answers = c.harm(data);
        ASSERT_FALSE(answers.empty());

        const GameRun next = launch(data);
        EXPECT_EQ(queryFile(data / kStoreName, "SELECT equation, result FROM GameLog ORDER BY pk"), answers);
        std::vector<std::string> setAside;
        for (const auto& entry : fs::directory_iterator(data)) {
            if (entry.path().filename().string().starts_with(std::string(kStoreName) + "-wal.foreign-")) {
                setAside.push_back(entry.path().filename().string());
            }
        }
        if (c.foreign) {
            EXPECT_EQ(setAside.size(), 1u);
            EXPECT_NE(next.log.find("is not its own (" + std::string(c.why) + ")"), std::string::npos) << next.log;
            EXPECT_NE(next.log.find("Alert \"Learners' data checked\""), std::string::npos) << next.log;
        } else {
            EXPECT_TRUE(setAside.empty());
            EXPECT_EQ(next.log.find("is not its own"), std::string::npos) << next.log;
            EXPECT_EQ(next.log.find("Alert \"Learners' data checked\""), std::string::npos) << next.log;
        }
    }
}

// A log far longer than any the game writes (a sparse file: a valid header,
// then a hole) is set aside by a rename, never copied for a trial or kept
// again before the open: nothing of its length is written.
TEST_F(StoreRecoveryFlowTest, ALogLongerThanTheGameWritesIsSetAsideUncopied)
{
    const fs::path data = documentsDirectory() / "long-log";
    launch(data);
    const std::string log = logOfAnotherStore();
    ASSERT_FALSE(log.empty());
    const fs::path logPath = data / (std::string(kStoreName) + "-wal");
    writeFileBytes(logPath, log);
    constexpr std::uintmax_t kLogBytes = std::uintmax_t{6} << 30;
    ASSERT_EQ(::truncate(logPath.c_str(), static_cast<off_t>(kLogBytes)), 0);
    // Without the record or the index, it would be tried on a copy.
    fs::remove(data / ".quorvane-model.sqlite-wal.owner");
    fs::remove(data / (std::string(kStoreName) + "-shm"));

    const GameRun next = launch(data);
    EXPECT_NE(next.log.find("(it is " + std::to_string(kLogBytes) + " bytes, more than the"), std::string::npos)
        << next.log;
    EXPECT_NE(next.log.find("Alert \"Learners' data checked\""), std::string::npos) << next.log;
    std::uintmax_t others = 0;
    int setAside = 0;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        if (entry.path().filename().string().starts_with(std::string(kStoreName) + "-wal.foreign-")) {
            ++setAside;
            struct stat status {};
            ASSERT_EQ(::stat(entry.path().c_str(), &status), 0);
            EXPECT_EQ(entry.file_size(), kLogBytes);
            EXPECT_LT(static_cast<std::uintmax_t>(status.st_blocks) * 512, 1024u * 1024u) << "still a hole";
        } else {
            others += entry.file_size();
        }
    }
    EXPECT_EQ(setAside, 1);
    EXPECT_LT(others, 64u * 1024u * 1024u) << "nothing of the log's length is copied";
}

// A store of many answers is damaged, and the start that puts its last good
// copy back is killed (SIGKILL, as a power cut ends it) at moments of the
// restore, or leaves the folder as such a kill can: the next start is a
// clean one. Whatever the moment, every answer is in the store afterwards,
// and in the last good copy: a missing store beside its copies is a
// restore to finish, never a first launch.
TEST_F(StoreRecoveryFlowTest, ARestoreCutShortAtAnyMomentLosesNoAnswer)
{
    const fs::path prepared = documentsDirectory() / "prepared";
    launch(prepared);
    // 40,000 answers of the learner: a last good copy of some 3 MB.
    executeOnFile(prepared / kStoreName,
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                  "INSERT INTO GameLog (entityId, equation, result, student) "
                  "SELECT i, (i % 20) || '+' || (i % 7), 1, (SELECT pk FROM Student) FROM n");
    launch(prepared);
    const std::string answersOfTheLearner =
        "SELECT count(*), sum(g.entityId) FROM GameLog g JOIN Student s ON s.pk = g.student WHERE s.login = "
        "'learner'";
    const Rows answers = queryFile(prepared / kStoreName, answersOfTheLearner);
    ASSERT_EQ(answers, (Rows{{"40000", "800020000"}}));
    const fs::path lastGood = prepared / (std::string(kStoreName) + ".last-good");
    ASSERT_EQ(queryFile(lastGood, answersOfTheLearner), answers);
    const std::string copyBytes = readFileBytes(lastGood);

    const auto cutStore = [](const fs::path& store) {
        fs::resize_file(store, 100000);
        fs::remove(store.string() + "-wal");
        fs::remove(store.string() + "-shm");
    };
    const auto halfOfTheCopy = [&](const fs::path& store) {
        writeFileBytes(store.string() + ".partial", copyBytes.substr(0, copyBytes.size() / 2));
    };
    const auto holds = [](const fs::path& data, const std::string& part) {
        for (const auto& entry : fs::directory_iterator(data)) {
            if (entry.path().filename().string().find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    };

    struct Kill {
        const char* name;
        std::function<bool(const fs::path& data)> now;
    };
    // Looked for every 10 ms: a kill lands at or a little after each moment.
    const std::vector<Kill> kills = {
        {"as the damaged store is kept aside", [&](const fs::path& data) { return holds(data, ".damaged-"); }},
        {"while the copy is written",
         [&](const fs::path& data) {
             return holds(data, ".sqlite.partial") || readConsole(data).find("is put back") != std::string::npos;
         }},
        {"as the copy is in place",
         [&](const fs::path& data) { return readConsole(data).find("is put back") != std::string::npos; }},
    };
    struct State {
        const char* name;
        std::function<void(const fs::path& store)> leave;
        // What the clean start says it found.
        std::string logLine;
    };
    const std::vector<State> states = {
        {"the store set aside, its copy not yet back",
         [&](const fs::path& store) {
             cutStore(store);
             fs::rename(store, store.string() + ".damaged-20200101-000000");
         },
         "is missing beside"},
        {"the store missing beside half of its copy",
         [&](const fs::path& store) {
             fs::remove(store);
             halfOfTheCopy(store);
         },
         "is missing beside"},
        {"the damaged store kept aside and at its name, half of the copy beside it",
         [&](const fs::path& store) {
             cutStore(store);
             fs::create_hard_link(store, store.string() + ".damaged-20200101-000000");
             halfOfTheCopy(store);
         },
         "put back from its last good copy"},
        {"the damaged store without its log, the whole copy beside it",
         [&](const fs::path& store) {
             cutStore(store);
             writeFileBytes(store.string() + ".partial", copyBytes);
         },
         "put back from its last good copy"},
        // The bundle's seed copied over the store: no learner in it.
        {"the seed over the store",
         [](const fs::path& store) {
             fs::copy_file(fs::path(QUORVANE_TEST_BUNDLE) / "Assets" / "db" / kStoreName, store,
                           fs::copy_options::overwrite_existing);
             fs::remove(store.string() + "-wal");
             fs::remove(store.string() + "-shm");
         },
         "holds no learner, while its copy quorvane-model.sqlite.last-good"},
    };

    int folder = 0;
    const auto checkAfterACleanStart = [&](const fs::path& data, const std::string& logLine) {
        const GameRun run = launch(data);
        if (!logLine.empty()) {
            EXPECT_NE(run.log.find(logLine), std::string::npos) << run.log;
        }
        EXPECT_EQ(run.log.find("Added default user"), std::string::npos) << run.log;
        EXPECT_EQ(queryFile(data / kStoreName, answersOfTheLearner), answers);
        EXPECT_EQ(queryFile(data / (std::string(kStoreName) + ".last-good"), answersOfTheLearner), answers);
    };
    for (const Kill& kill : kills) {
        SCOPED_TRACE(kill.name);
        const fs::path data = documentsDirectory() / ("killed-" + std::to_string(++folder));
        fs::copy(prepared, data, fs::copy_options::recursive);
        cutStore(data / kStoreName);
        bool killed = false;
        const GameRun run = flows::runGameUntil(
            data, {"--seed", "3", "--seconds", "100"}, [&] { return kill.now(data); }, &killed);
        ASSERT_TRUE(killed) << run.log;
        checkAfterACleanStart(data, "");
    }
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        const fs::path data = documentsDirectory() / ("left-" + std::to_string(++folder));
        fs::copy(prepared, data, fs::copy_options::recursive);
        state.leave(data / kStoreName);
        checkAfterACleanStart(data, state.logLine);
    }
}

} // namespace
} // namespace quorvane
