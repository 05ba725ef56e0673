// What becomes of a learner's store through the mishaps of a real machine:
// resets one after another, a write-ahead log that is not the store's own.
// Each case starts from a store holding a learner and every answer of its
// play, and checks that they are still somewhere the game keeps them, and
// what the person is told.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/Scene.h"
#include "data/model/SetAsideOrder.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/Student.h"
#include "platform/store/SqliteDatabase.h"
#include "support/LogCapture.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Enough answers that the learner's store is many pages longer than the seed.
constexpr int kRecoveryAnswers = 400;

bool textContains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

bool anyLogLineContains(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return textContains(line, part); });
}

class StoreRecoveryTest : public StoreTestFixture {
protected:
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        buildSeed([](const auto& context) {
            auto scene = Scene::createManagedObjectInContext(context);
            scene->setEntityId(1);
            scene->setName("intro");
            auto skillType = SkillTypeAddition::createManagedObjectInContext(context);
            skillType->setEntityId(101);
        });
    }

    // Every answer the learner's play saved, in order.
    static std::vector<std::string> expectedAnswers(int count = kRecoveryAnswers)
    {
        std::vector<std::string> answers;
        for (int i = 0; i < count; ++i) {
            answers.push_back(std::to_string(i) + "+" + std::to_string(i * 7 % 13));
        }
        return answers;
    }

    // The store file with the learner Maya, one play and its answers.
    void buildLearnersStore(const fs::path& path, int answers = kRecoveryAnswers)
    {
        buildStore(path, [answers](const auto& context) {
            auto student = Student::createManagedObjectInContext(context);
            student->setEntityId(1);
            student->setLogin("maya");
            student->setFirstname("Maya");
            auto play = GamePlay::createManagedObjectInContext(context);
            play->setEntityId(1);
            play->setStatus("PLAY_ENDED");
            play->setStudent(student);
            auto skill = GamePlaySkill::createManagedObjectInContext(context);
            skill->setGamePlay(play);
            std::int32_t id = 1;
            for (const auto& equation : expectedAnswers(answers)) {
                auto answer = GameLog::createManagedObjectInContext(context);
                answer->setEntityId(id++);
                answer->setEquation(equation);
                answer->setResult(1);
                answer->setGamePlaySkill(skill);
            }
        });
    }

    // The answers and learners in a file, read without changing it.
    static std::vector<std::string> answersIn(const fs::path& path)
    {
        std::vector<std::string> answers;
        auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::Immutable);
        if (!database) {
            return answers;
        }
        SqliteStatement statement = database->prepare("SELECT equation FROM GameLog ORDER BY pk");
        while (statement.step() == SqliteStatement::StepResult::Row) {
            answers.push_back(statement.columnText(0).value_or(""));
        }
        return answers;
    }

    static bool holdsMaya(const fs::path& path)
    {
        auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::Immutable);
        if (!database) {
            return false;
        }
        SqliteStatement statement = database->prepare("SELECT count(*) FROM Student WHERE login = 'maya'");
        return statement.step() == SqliteStatement::StepResult::Row && statement.columnInteger(0) == 1;
    }

    static void execute(const fs::path& path, const std::string& sql)
    {
        std::string error;
        auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadWrite, &error);
        ASSERT_TRUE(database) << error;
        ASSERT_TRUE(database->execute(sql, &error)) << error;
    }

    static std::string readBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static void writeBytes(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    // The write-ahead log a store file has after `sql` ran on it in log mode
    // and before anything checkpointed it; the file itself is not changed.
    std::string logAfter(const fs::path& source, const std::string& sql)
    {
        const fs::path scratch = environment().rootDirectory() / "scratch.sqlite";
        fs::copy_file(source, scratch, fs::copy_options::overwrite_existing);
        std::string error;
        auto database = SqliteDatabase::open(scratch, SqliteDatabase::OpenMode::ReadWrite, &error);
        EXPECT_TRUE(database) << error;
        EXPECT_TRUE(database->execute("PRAGMA journal_mode = WAL", &error)) << error;
        EXPECT_TRUE(database->execute("PRAGMA wal_autocheckpoint = 0", &error)) << error;
        EXPECT_TRUE(database->execute(sql, &error)) << error;
        const std::string log = readBytes(scratch.string() + "-wal");
        database.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::remove(scratch.string() + suffix);
        }
        return log;
    }

    // A session of the game on the store that saves `count` more answers and
    // is killed: the store file is left as it was before them, and the log
    // holding them is returned. The game's record of its log stays; SQLite's
    // index of the log (the shared-memory file) only with `keepIndex`.
    // `recordBeforeFirstCommit` receives the record as it was when the
    // session's first answer was about to be saved.
    std::string killedGameSession(int count, bool keepIndex = false, std::string* recordBeforeFirstCommit = nullptr)
    {
        auto context = startStore();
        if (recordBeforeFirstCommit) {
            *recordBeforeFirstCommit = readBytes(ownerRecordPath());
        }
        for (int i = 0; i < count; ++i) {
            auto answer = GameLog::createManagedObjectInContext(context);
            answer->setEntityId(kRecoveryAnswers + 1 + i);
            answer->setEquation(std::to_string(i) + "+" + std::to_string(i * 7 % 13 + kRecoveryAnswers));
            answer->setResult(1);
            std::string error;
            EXPECT_TRUE(context->save(&error)) << error;
        }
        const std::string main = readBytes(storePath());
        const std::string log = readBytes(storePath().string() + "-wal");
        const std::string index = readBytes(storePath().string() + "-shm");
        CoreDataStore::resetDefaultStoreForTesting();
        writeBytes(storePath(), main);
        fs::remove(storePath().string() + "-shm");
        if (keepIndex) {
            writeBytes(storePath().string() + "-shm", index);
        }
        return log;
    }

    // A launch that saves a change to the learner and ends cleanly.
    static void earlierLaunch()
    {
        auto context = startStore();
        Student::findByLogin("maya")->setFirstname("Maya B.");
        std::string error;
        EXPECT_TRUE(context->save(&error)) << error;
        CoreDataStore::resetDefaultStoreForTesting();
    }

    fs::path ownerRecordPath() const { return documentsDirectory() / ".quorvane-model.sqlite-wal.owner"; }

    std::vector<fs::path> filesStartingWith(const std::string& prefix) const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm")) {
                found.push_back(entry.path());
            }
        }
        SetAsideOrder::sortOldestFirst(found, prefix);
        return found;
    }

    std::vector<fs::path> damagedCopies() const { return filesStartingWith("quorvane-model.sqlite.damaged-"); }

    void clearDocuments() const
    {
        for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
            fs::remove_all(entry.path());
        }
    }
};

TEST_F(StoreRecoveryTest, FourResetsInARowNeverRemoveTheOnlyCopyHoldingTheLearner)
{
    struct Case {
        const char* name;
        // A clean exit wrote the last good copy before the first damage.
        bool cleanExitFirst;
        std::size_t copiesKept;
        std::size_t copiesHoldingTheLearner;
    };
    const std::vector<Case> cases = {
        // The first copy is the only one with the learner: it stays beside
        // the newest three.
        {"no clean exit before the damage", false, 4, 1},
        // Every launch puts the learner back, so every copy holds it and the
        // newest three are enough.
        {"a clean exit before the damage", true, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreDataStore::resetDefaultStoreForTesting();
        clearDocuments();
        buildLearnersStore(storePath());
        if (c.cleanExitFirst) {
            startStore();
            ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
        }
        std::vector<std::string> lastLaunchLog;
        for (int launch = 0; launch < 4; ++launch) {
            SCOPED_TRACE(launch);
            CoreDataStore::resetDefaultStoreForTesting();
            AlertCenter::defaultCenter().resetForTesting();
            // A table gone: damage that leaves the learner's rows readable.
            execute(storePath(), "DROP TABLE SkillType");
            test::LogCapture log;
            startStore();
            lastLaunchLog = log.lines();

            const auto alerts = AlertCenter::defaultCenter().pendingAlerts();
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, CoreDataStore::kResetAlertTitle);
            EXPECT_EQ(alerts[0].message.rfind(CoreDataStore::kDamagedAlertOpening, 0), 0u) << alerts[0].message;
            EXPECT_FALSE(textContains(alerts[0].message, "upgrade")) << "not an upgrade: " << alerts[0].message;
            const auto copies = damagedCopies();
            ASSERT_FALSE(copies.empty());
            EXPECT_TRUE(
                textContains(alerts[0].message, CoreDataStore::kKeptCopyAlertText + copies.back().filename().string()))
                << alerts[0].message;
            EXPECT_EQ(textContains(alerts[0].message, CoreDataStore::kRestoredAlertText), c.cleanExitFirst)
                << alerts[0].message;
            EXPECT_EQ(Student::findByLogin("maya") != nullptr, c.cleanExitFirst) << "the live store";
            EXPECT_EQ(GameLog::countOfEntities(), c.cleanExitFirst ? std::size_t{kRecoveryAnswers} : 0u);
        }
        CoreDataStore::resetDefaultStoreForTesting();

        const auto copies = damagedCopies();
        ASSERT_EQ(copies.size(), c.copiesKept);
        EXPECT_TRUE(holdsMaya(copies.front())) << "the first damaged copy is kept";
        EXPECT_EQ(answersIn(copies.front()), expectedAnswers()) << "with every answer";
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(copies.begin(), copies.end(), holdsMaya)),
                  c.copiesHoldingTheLearner);
        EXPECT_EQ(anyLogLineContains(lastLaunchLog, "it holds the most learner rows"), !c.cleanExitFirst);
        if (c.cleanExitFirst) {
            EXPECT_EQ(answersIn(storePath()), expectedAnswers()) << "the live store after the last launch";
            EXPECT_TRUE(anyLogLineContains(lastLaunchLog, "put back from its last good copy"));
        }
    }
}

TEST_F(StoreRecoveryTest, ALogThatIsNotTheStoresOwnIsSetAsideAndNeverApplied)
{
    struct Case {
        const char* name;
        // The log to place beside the learner's store (a log-mode file).
        std::function<std::string()> log;
        bool foreign;
        int answersAfter;
        // Why a foreign log was found to be so, as the log says.
        const char* why = "";
        // What the alert says of it, before the name it is kept under.
        const char* alert = CoreDataStore::kForeignLogAlertText;
    };
    const fs::path otherStore = environment().rootDirectory() / "other.sqlite";
    const std::vector<Case> cases = {
        // Another copy of the game's store, much shorter: applied, it would
        // cut the learner's store to its length.
        {"the log of a shorter store", [&] { return logAfter(seedPath(), "UPDATE Scene SET name = 'other'"); }, true,
         kRecoveryAnswers, "the store with the log cannot be read"},
        // A longer store of another learner: its pages would land on Maya's.
        {"the log of a longer store",
         [&] {
             buildLearnersStore(otherStore, 3 * kRecoveryAnswers);
             return logAfter(otherStore, "UPDATE GameLog SET duration = 7, desiredAnswer = 'x'");
         },
         true, kRecoveryAnswers, "the log would damage the store"},
        // The store's own log after the game was killed: five answers are
        // only in the log and must be kept.
        {"its own log after a crash",
         [&] {
             std::string error;
             auto database = SqliteDatabase::open(storePath(), SqliteDatabase::OpenMode::ReadWrite, &error);
             EXPECT_TRUE(database && database->execute("PRAGMA wal_autocheckpoint = 0", &error)) << error;
             for (int i = 0; i < 5; ++i) {
                 EXPECT_TRUE(database->execute("INSERT INTO GameLog (entityId, equation, result) VALUES ("
                                                   + std::to_string(kRecoveryAnswers + 1 + i) + ", '"
                                                   + std::to_string(i) + "+"
                                                   + std::to_string(i * 7 % 13 + kRecoveryAnswers) + "', 1)",
                                               &error))
                     << error;
             }
             // The files as a kill would leave them: the main file without the
             // answers, the log with them.
             const std::string main = readBytes(storePath());
             const std::string log = readBytes(storePath().string() + "-wal");
             database.reset();
             writeBytes(storePath(), main);
             return log;
         },
         false, kRecoveryAnswers + 5},
        // The same, the log written by the game, which recorded it as its own.
        {"the game's own log after it was killed", [&] { return killedGameSession(5); }, false, kRecoveryAnswers + 5},
        // A copy of this store that went its own way (a restored backup, a
        // copied folder): its log would leave a sound store, but with the
        // other copy's answers in place of Maya's.
        {"the log of another copy of the same store",
         [&] {
             killedGameSession(5);
             return logAfter(storePath(),
                             "INSERT INTO GameLog (entityId, equation, result) VALUES (9001, '9*9', "
                             "0), (9002, '8*8', 0), (9003, '7*7', 0)");
         },
         true, kRecoveryAnswers, "its salts are not those"},
        // The game's own log whose record another program changed: SQLite's
        // index, which the kill left, names the log.
        {"the game's own log, its record replaced by an earlier one",
         [&] {
             earlierLaunch();
             const std::string earlier = readBytes(ownerRecordPath());
             const std::string log = killedGameSession(5, true);
             writeBytes(ownerRecordPath(), earlier);
             return log;
         },
         false, kRecoveryAnswers + 5},
        // The same without the index (a power cut lost it): the log's frames
        // carry its own mark, so the older record does not make it foreign.
        {"the game's own log, its record replaced by an earlier one, no index",
         [&] {
             earlierLaunch();
             const std::string earlier = readBytes(ownerRecordPath());
             const std::string log = killedGameSession(5);
             EXPECT_NE(readBytes(ownerRecordPath()), earlier);
             writeBytes(ownerRecordPath(), earlier);
             return log;
         },
         false, kRecoveryAnswers + 5},
        // Without the index, an altered record is no record: the trial decides.
        {"the game's own log, its record altered",
         [&] {
             const std::string log = killedGameSession(5);
             std::string record = readBytes(ownerRecordPath());
             EXPECT_FALSE(record.empty());
             record.back() = static_cast<char>(record.back() ^ 0x5a);
             writeBytes(ownerRecordPath(), record);
             return log;
         },
         false, kRecoveryAnswers + 5},
        // Killed between the first commit into a new log and the record of
        // its salts: the record must already name it.
        {"the game's own log, killed before the first commit's record",
         [&] {
             earlierLaunch();
             std::string before;
             const std::string log = killedGameSession(5, false, &before);
             writeBytes(ownerRecordPath(), before);
             return log;
         },
         false, kRecoveryAnswers + 5},
        // The index of the game's killed log names that log, not another.
        {"the log of another copy beside the index of the game's own",
         [&] {
             killedGameSession(5, true);
             return logAfter(storePath(), "INSERT INTO GameLog (entityId, equation, result) VALUES (9001, '9*9', 0)");
         },
         true, kRecoveryAnswers, "its salts are not those"},
        // Written by the game, but to another install's store grown from the
        // same learner's file: every check of the trial passes but that one.
        {"the game's log of another install's store",
         [&] {
             const std::string thisInstall = readBytes(storePath());
             const std::string log = killedGameSession(5);
             fs::remove(storePath().string() + "-wal");
             fs::remove(ownerRecordPath());
             writeBytes(storePath(), thisInstall);
             earlierLaunch();
             return log;
         },
         true, kRecoveryAnswers, "another store's identity"},
        // The game's own log of a killed round, and an older file of this
        // store put at its name after (a backup tool): no copy of the state
        // the log was started on takes it, and the alert says what it is.
        {"the game's own log of a killed round, an older file put under it",
         [&] {
             earlierLaunch();
             const std::string older = readBytes(storePath());
             earlierLaunch();
             const std::string log = killedGameSession(5);
             writeBytes(storePath(), older);
             return log;
         },
         true, kRecoveryAnswers, "another state", CoreDataStore::kOwnLogAlertText},
        // The same with the older file's record put back too: the log's mark
        // alone tells it is the game's own.
        {"the game's own log of a killed round, an older file and its record put under it",
         [&] {
             earlierLaunch();
             const std::string older = readBytes(storePath());
             const std::string olderRecord = readBytes(ownerRecordPath());
             earlierLaunch();
             const std::string log = killedGameSession(5);
             writeBytes(storePath(), older);
             writeBytes(ownerRecordPath(), olderRecord);
             return log;
         },
         true, kRecoveryAnswers, "", CoreDataStore::kOwnLogAlertText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        clearDocuments();
        buildLearnersStore(storePath());
        execute(storePath(), "PRAGMA journal_mode = WAL");
        const std::string log = c.log();
        ASSERT_FALSE(log.empty());
        writeBytes(storePath().string() + "-wal", log);
        const auto sizeBefore = fs::file_size(storePath());

        test::LogCapture captured;
        startStore();
        EXPECT_FALSE(CoreDataStore::defaultStore().isRunningInMemory());
        EXPECT_TRUE(Student::findByLogin("maya"));
        EXPECT_EQ(GameLog::countOfEntities(), static_cast<std::size_t>(c.answersAfter));
        const auto lines = captured.lines();
        CoreDataStore::resetDefaultStoreForTesting();

        EXPECT_GE(fs::file_size(storePath()), sizeBefore) << "the store never shrinks";
        auto expected = expectedAnswers();
        if (c.answersAfter > kRecoveryAnswers) {
            for (int i = 0; i < c.answersAfter - kRecoveryAnswers; ++i) {
                expected.push_back(std::to_string(i) + "+" + std::to_string(i * 7 % 13 + kRecoveryAnswers));
            }
        }
        EXPECT_EQ(answersIn(storePath()), expected);
        EXPECT_TRUE(damagedCopies().empty()) << "nothing was damaged";
        const auto setAside = filesStartingWith("quorvane-model.sqlite-wal.foreign-");
        const auto alerts = AlertCenter::defaultCenter().pendingAlerts();
        if (c.foreign) {
            ASSERT_EQ(setAside.size(), 1u);
            EXPECT_EQ(readBytes(setAside[0]), log) << "kept as it was";
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, CoreDataStore::kForeignLogAlertTitle);
            EXPECT_TRUE(textContains(alerts[0].message, setAside[0].filename().string())) << alerts[0].message;
            EXPECT_EQ(alerts[0].message, c.alert + setAside[0].filename().string());
            EXPECT_TRUE(anyLogLineContains(lines, "is not its own"));
            EXPECT_TRUE(anyLogLineContains(lines, c.why)) << c.why;

        } else {
            EXPECT_TRUE(setAside.empty());
            EXPECT_TRUE(alerts.empty());
        }
    }
}

// A foreign log holds nothing of the store's learners, and one may be set
// aside at every start: only the newest few of each kind stay, newest by the
// number the game gave their names, never by the dates in them (a clock once
// ahead left names dated 2099), of whatever width. An earlier game's names,
// with no number, are older than every numbered one. What goes is said with
// the set-aside.
TEST_F(StoreRecoveryTest, OnlyTheNewestForeignLogsAreKept)
{
    struct Case {
        const char* name;
        // What follows the prefix in the names set aside by earlier starts,
        // oldest first.
        std::vector<std::string> earlier;
        // The indexes of those that go.
        std::vector<std::size_t> removed;
    };
    const std::vector<Case> cases = {
        {"an earlier game's, two in the same second",
         {"20010101-000000", "20020101-000000", "20020101-000000.0002", "20030101-000000"},
         {0, 1}},
        {"three named in 2099", {"20990101-000000", "20990102-000000", "20990103-000000"}, {0}},
        {"numbers past nine", {"9-20260101-000000", "10-20260101-000000", "11-20200101-000000"}, {0}},
        {"an earlier game's before numbered ones", {"20990101-000000", "1-20200101-000000", "2-20200101-000000"}, {0}},
        {"the widest numbers, the next one wider",
         {"9-20260101-000000", "999999999999999998-20260101-000000", "999999999999999999-20260101-000000"},
         {0}},
        {"numbers past any integer, with leading zeros",
         {"99999999999999999999-20260101-000000", "0000100000000000000000000-20260101-000000",
          "100000000000000000001-20260101-000000"},
         {0}},
    };
    const std::string log = logAfter(seedPath(), "UPDATE Scene SET name = 'other'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        clearDocuments();
        buildLearnersStore(storePath());
        execute(storePath(), "PRAGMA journal_mode = WAL");
        for (const std::string& earlier : c.earlier) {
            for (const char* side : {"-wal", "-shm"}) {
                writeBytes(storePath().string() + side + CoreDataStore::kForeignLogSuffix + earlier, earlier);
            }
        }
        writeBytes(storePath().string() + "-wal", log);
        writeBytes(storePath().string() + "-shm", "an index of that log");

        test::LogCapture captured;
        startStore();
        EXPECT_EQ(GameLog::countOfEntities(), static_cast<std::size_t>(kRecoveryAnswers));
        const auto lines = captured.lines();
        CoreDataStore::resetDefaultStoreForTesting();

        std::string removed;
        std::string newest;
        for (const char* side : {"-wal", "-shm"}) {
            SCOPED_TRACE(side);
            const std::string prefix = storePath().filename().string() + side + CoreDataStore::kForeignLogSuffix;
            std::vector<std::string> kept;
            for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
                if (entry.path().filename().string().starts_with(prefix)) {
                    kept.push_back(entry.path().filename().string());
                }
            }
            SetAsideOrder::sortOldestFirst(kept, prefix);
            std::vector<std::string> expected;
            for (std::size_t i = 0; i < c.earlier.size(); ++i) {
                if (std::find(c.removed.begin(), c.removed.end(), i) != c.removed.end()) {
                    removed += (removed.empty() ? "" : ", ") + prefix + c.earlier[i];
                } else {
                    expected.push_back(prefix + c.earlier[i]);
                }
            }
            ASSERT_EQ(kept.size(), 3u);
            EXPECT_EQ(std::vector<std::string>(kept.begin(), kept.end() - 1), expected);
            EXPECT_TRUE(readBytes(documentsDirectory() / kept.back())
                        == (std::string(side) == "-wal" ? log : std::string("an index of that log")))
                << kept.back() << ": the log just set aside is the newest";
            const std::string tail = kept.back().substr(prefix.size());
            EXPECT_TRUE(newest.empty() || tail == newest) << "the log and its index share their name's tail";
            newest = tail;
        }
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return textContains(line, "is not its own")
                && textContains(line, "older foreign logs are removed: " + removed);
        })) << removed;
    }
}

// A folder without its store is a first launch only when nothing beside it
// says a store was there: a copy of it, or a damaged copy holding a
// learner, makes it a restore cut short, finished and told.
TEST_F(StoreRecoveryTest, AMissingStoreBesideWhatHeldALearnerIsARestoreNotAFirstLaunch)
{
    const fs::path damaged = storePath().string() + ".damaged-20200101-000000";
    const fs::path lastGood = storePath().string() + ".last-good";
    struct Case {
        const char* name;
        std::function<void()> leave;
        bool toldAsARestore;
        bool answersBack;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, false, false},
        {"a damaged copy of the seed", [&] { fs::copy_file(seedPath(), damaged); }, false, false},
        {"her damaged copy and no other",
         [&] {
             buildLearnersStore(damaged);
             fs::resize_file(damaged, 100000);
         },
         true, false},
        {"her last good copy",
         [&] {
             buildLearnersStore(lastGood);
             buildLearnersStore(damaged);
             fs::resize_file(damaged, 100000);
         },
         true, true},
        {"her pre-migration copy", [&] { buildLearnersStore(storePath().string() + ".pre-migration"); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        clearDocuments();
        if (c.leave) {
            c.leave();
        }
        test::LogCapture log;
        startStore();
        EXPECT_EQ(anyLogLineContains(log.lines(), "a restore was cut short"), c.toldAsARestore);
        const auto alerts = AlertCenter::defaultCenter().pendingAlerts();
        ASSERT_EQ(alerts.size(), c.toldAsARestore ? 1u : 0u);
        if (c.toldAsARestore) {
            EXPECT_EQ(alerts[0].message.rfind(CoreDataStore::kDamagedAlertOpening, 0), 0u) << alerts[0].message;
            EXPECT_EQ(textContains(alerts[0].message, CoreDataStore::kRestoredAlertText), c.answersBack)
                << alerts[0].message;
        }
        EXPECT_EQ(answersIn(storePath()), c.answersBack ? expectedAnswers() : std::vector<std::string>{});
        if (c.toldAsARestore && !c.answersBack) {
            EXPECT_TRUE(fs::exists(damaged)) << "her only copy stays";
        }
    }
}

} // namespace
} // namespace quorvane
