// The store and the copies kept of it when files in the data folder are not
// what they should be: an emptied or foreign store, a last good copy that is
// damaged, empty of tables, a link or a folder, damage again after a reset.
// Each sequence of launches is judged by which files still hold the learner
// afterwards: while any file held her, one must still.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "data/accounts/StudentFacade.h"
#include "data/model/DamagedStoreCopies.h"
#include "data/model/GameLog.h"
#include "data/model/GamePlay.h"
#include "data/model/GamePlaySkill.h"
#include "data/model/Scene.h"
#include "data/model/SetAsideOrder.h"
#include "data/model/SkillTypeAddition.h"
#include "data/model/Student.h"
#include "data/settings/Session.h"
#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"
#include "platform/store/WriteAheadLogCheck.h"
#include "support/LogCapture.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLearner = "maya-learner-17";
// A learner of a file outside the data folder.
constexpr const char* kStranger = "ben-elsewhere-42";
// Enough answers that her store is pages longer than the seed.
constexpr int kAnswers = 400;

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LastGoodCopyTest : public StoreTestFixture {
protected:
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        buildSeed([](const auto& context) {
            auto scene = Scene::createManagedObjectInContext(context);
            scene->setEntityId(1);
            scene->setName("intro");
            SkillTypeAddition::createManagedObjectInContext(context)->setEntityId(101);
        });
    }

    static void buildLearnerStore(const fs::path& path, const std::string& login, int answers = kAnswers,
                                  int version = QuorvaneModel::kCurrentVersion)
    {
        buildStore(
            path,
            [&](const auto& context) {
                auto student = Student::createManagedObjectInContext(context);
                student->setEntityId(1);
                student->setLogin(login);
                auto play = GamePlay::createManagedObjectInContext(context);
                play->setEntityId(1);
                play->setStudent(student);
                auto skill = GamePlaySkill::createManagedObjectInContext(context);
                skill->setGamePlay(play);
                for (int i = 0; i < answers; ++i) {
                    auto answer = GameLog::createManagedObjectInContext(context);
                    answer->setEntityId(i + 1);
                    answer->setEquation(std::to_string(i) + "+1");
                    answer->setGamePlaySkill(skill);
                }
            },
            version);
    }

    // A file of SQL run by another program; the path is replaced.
    static void writeDatabase(const fs::path& path, const std::string& sql)
    {
        fs::remove(path);
        std::string error;
        auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadWriteCreate, &error);
        ASSERT_TRUE(database) << error;
        ASSERT_TRUE(database->execute(sql, &error)) << error;
    }

    // The header overwritten: SQLite reads nothing of the file, but every
    // page of the learner is still in it.
    static void smash(const fs::path& path)
    {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file << std::string(100, 'x');
    }

    // The file cut to `size` bytes, as a disk that lost its end leaves it.
    static void cut(const fs::path& path, std::uintmax_t size) { fs::resize_file(path, size); }

    // The file replaced by `size` bytes of noise that never were a store.
    static void fillWithNoise(const fs::path& path, std::size_t size, unsigned seed)
    {
        std::mt19937 random(seed);
        std::string bytes(size, '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(random() & 0xff);
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    static void removeLogs(const fs::path& path)
    {
        for (const char* suffix : {"-wal", "-shm"}) {
            fs::remove(path.string() + suffix);
        }
    }

    // Her row read immutable; a file SQLite cannot read at all still holds
    // her when her row's bytes are in it (a tool can get her back).
    static bool holds(const fs::path& path, const std::string& login)
    {
        if (auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::Immutable)) {
            SqliteStatement statement = database->prepare("SELECT count(*) FROM Student WHERE login = ?1");
            if (statement.isValid() && statement.bindText(1, login)
                && statement.step() == SqliteStatement::StepResult::Row) {
                return statement.columnInteger(0) > 0;
            }
        }
        return readBytes(path).find(login) != std::string::npos;
    }

    static std::int64_t answersIn(const fs::path& path)
    {
        auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::Immutable);
        SqliteStatement statement = database ? database->prepare("SELECT count(*) FROM GameLog") : SqliteStatement();
        return statement.isValid() && statement.step() == SqliteStatement::StepResult::Row ? statement.columnInteger(0)
                                                                                           : -1;
    }

    // The kinds of the regular files of the data folder holding `login`:
    // store, last-good, pre-migration, damaged (one entry per copy).
    std::vector<std::string> holders(const std::string& login) const
    {
        std::vector<std::string> kinds;
        for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || entry.is_symlink() || name.ends_with("-wal") || name.ends_with("-shm")
                || !holds(entry.path(), login)) {
                continue;
            }
            const std::string store = storePath().filename().string();
            const std::string rest = name.starts_with(store) ? name.substr(store.size()) : "/" + name;
            kinds.push_back(rest.empty()                              ? "store"
                                : rest.starts_with(".damaged-")       ? "damaged"
                                : rest.starts_with(".newer-version-") ? "newer-version"
                                                                      : rest.substr(1));
        }
        std::sort(kinds.begin(), kinds.end());
        return kinds;
    }

    // The copies' names are the parent's to find: spelt out.
    fs::path lastGood() const { return storePath().string() + ".last-good"; }

    std::size_t damagedCopies() const
    {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
            const std::string name = entry.path().filename().string();
            count += name.starts_with("quorvane-model.sqlite.damaged-") && !name.ends_with("-wal")
                && !name.ends_with("-shm");
        }
        return count;
    }

    // The older last good copies kept aside, oldest first.
    std::vector<fs::path> olderCopies() const
    {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
            if (entry.path().filename().string().starts_with(kOlderPrefix)) {
                copies.push_back(entry.path());
            }
        }
        SetAsideOrder::sortOldestFirst(copies, kOlderPrefix);
        return copies;
    }
    static constexpr const char* kOlderPrefix = "quorvane-model.sqlite.last-good.older-";

    static void addLearnerRow(const fs::path& path, int pk, const std::string& login)
    {
        std::string error;
        auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadWrite, &error);
        ASSERT_TRUE(database
                    && database->execute("INSERT INTO Student (pk, entityId, login) VALUES (" + std::to_string(pk)
                                             + ", " + std::to_string(pk) + ", '" + login + "')",
                                         &error))
            << error;
    }

    // As a parent removes a learner in the chooser: the rows go, the store
    // is saved and the settings are written.
    static void removeAsAParentDoes(const std::string& login)
    {
        const auto context = CoreDataStore::mainQueueContext();
        StudentFacade::deleteStudentRows(Student::findByLogin(login), false);
        ASSERT_TRUE(context->save());
        UserDefaults::standardUserDefaults().synchronize();
    }

    void clearDocuments() const
    {
        for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
            fs::remove_all(entry.path());
        }
    }

    // A case of a table begins as a new process on an empty folder.
    void startOver() const
    {
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        UserDefaults::resetStandardForTesting();
        clearDocuments();
    }

    // Answers of her play saved by the running game, `count` from `from`.
    static void addAnswers(int from, int count)
    {
        std::string sql = "BEGIN;";
        for (int i = from; i < from + count; ++i) {
            sql += "INSERT INTO GameLog (entityId, gamePlaySkill, equation) VALUES (" + std::to_string(i) + ", 1, '"
                + std::to_string(i) + "+2');";
        }
        std::string error;
        ASSERT_TRUE(CoreDataStore::defaultStore().persistentStoreCoordinator(false)->database().execute(sql + "COMMIT;",
                                                                                                        &error))
            << error;
    }

    // Her store to a clean exit (the file kept as the older one), 200
    // answers more to a clean exit (the last good copy), then 50 more in a
    // start that is killed; a tool then puts the older file at the store's
    // name and leaves the log, its index and its record beside it. The
    // folder is kept in `harmed`.
    void killRoundThenPutAnOlderFileBack(const fs::path& harmed)
    {
        buildLearnerStore(storePath(), kLearner);
        startStore();
        ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
        CoreDataStore::resetDefaultStoreForTesting();
        const std::string older = readBytes(storePath());
        startStore();
        addAnswers(1000, 200);
        ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
        restartStore();
        addAnswers(2000, 50);
        // The files as they are while the game writes.
        std::vector<std::pair<fs::path, std::string>> atKill;
        for (const fs::path& file :
             {storePath(), fs::path(storePath().string() + "-wal"), fs::path(storePath().string() + "-shm"),
              documentsDirectory() / ".quorvane-model.sqlite-wal.owner"}) {
            atKill.emplace_back(file, readBytes(file));
        }
        CoreDataStore::resetDefaultStoreForTesting();
        for (const auto& [file, bytes] : atKill) {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        }
        std::ofstream(storePath(), std::ios::binary | std::ios::trunc) << older;
        fs::copy(documentsDirectory(), harmed, fs::copy_options::recursive);
    }

    // A new process on the folder kept in `harmed`.
    void startOverOn(const fs::path& harmed) const
    {
        startOver();
        fs::copy(harmed, documentsDirectory(), fs::copy_options::recursive);
    }

    bool anyLogSetAside() const
    {
        for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
            if (entry.path().filename().string().find("-wal.foreign-") != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(LastGoodCopyTest, NoSequenceOfDamagedStoresAndCopiesLeavesTheFolderWithoutTheLearner)
{
    struct Launch {
        // What happens to the files before the launch.
        std::function<void()> harm;
        bool cleanExit = true;
    };
    struct Case {
        const char* name;
        // The folder beside the learner's store (the store is built first).
        std::function<void()> prepare;
        std::vector<Launch> launches;
        std::vector<std::string> holders;
        // Times the person is told that no last good copy can be kept.
        int noCopyAlerts = 0;
        // Answers in the store and in the last good copy afterwards, when set.
        std::int64_t storeAnswers = -1;
        std::int64_t lastGoodAnswers = -1;
    };
    const auto copyStoreToLastGood = [&] { fs::copy_file(storePath(), lastGood()); };
    const auto emptyStore = [&] {
        std::ofstream(storePath(), std::ios::trunc);
        removeLogs(storePath());
    };
    const auto smashStore = [&] {
        smash(storePath());
        removeLogs(storePath());
    };
    // Damage that leaves every row readable: the copy set aside can be
    // counted, and pruned.
    const auto dropTable = [&] {
        std::string error;
        auto database = SqliteDatabase::open(storePath(), SqliteDatabase::OpenMode::ReadWrite, &error);
        ASSERT_TRUE(database && database->execute("DROP TABLE SkillType", &error)) << error;
    };
    // As the disk or another program leaves the store between launches.
    const auto cutStore = [&] {
        cut(storePath(), 100000);
        removeLogs(storePath());
    };
    // The same, and no last good copy to put back.
    const auto cutStoreWithoutCopy = [&] {
        cutStore();
        fs::remove(lastGood());
    };
    unsigned noiseSeed = 0;
    const auto noiseStore = [&] {
        fillWithNoise(storePath(), 360448, ++noiseSeed);
        removeLogs(storePath());
    };
    const auto bigNoiseStore = [&] {
        fillWithNoise(storePath(), 1000000, ++noiseSeed);
        removeLogs(storePath());
    };
    // What a restore killed after the store was set aside and before its
    // copy was in place left (the game did it so until it kept the store at
    // its name throughout).
    const auto storeSetAside = [&] {
        cutStore();
        fs::rename(storePath(), storePath().string() + ".damaged-20200101-000000");
    };
    const auto storeMissingBesideHalfACopy = [&] {
        fs::remove(storePath());
        removeLogs(storePath());
        const std::string copy = readBytes(lastGood());
        std::ofstream(storePath().string() + ".partial", std::ios::binary) << copy.substr(0, copy.size() / 2);
    };
    const auto seedOverStore = [&] {
        fs::copy_file(seedPath(), storePath(), fs::copy_options::overwrite_existing);
        removeLogs(storePath());
    };
    const auto someAnswersGone = [&] {
        std::string error;
        auto database = SqliteDatabase::open(storePath(), SqliteDatabase::OpenMode::ReadWrite, &error);
        ASSERT_TRUE(database && database->execute("DELETE FROM GameLog WHERE pk % 4 = 0", &error)) << error;
    };
    const auto makeLastGoodNewer = [&] {
        fs::copy_file(storePath(), lastGood(), fs::copy_options::overwrite_existing);
        std::string error;
        auto database = SqliteDatabase::open(lastGood(), SqliteDatabase::OpenMode::ReadWrite, &error);
        ASSERT_TRUE(database && database->setUserVersion(QuorvaneModel::kCurrentVersion + 1, &error)) << error;
    };
    const fs::path elsewhere = environment().rootDirectory() / "elsewhere.sqlite";
    const std::vector<Case> cases = {
        {"a restore cut short: the store set aside, its copy not yet back",
         copyStoreToLastGood,
         {{storeSetAside}, {}},
         {"damaged", "last-good", "store"},
         0,
         kAnswers,
         kAnswers},
        {"a restore cut short: the store missing beside half of its copy",
         copyStoreToLastGood,
         {{storeMissingBesideHalfACopy}, {}},
         {"damaged", "last-good", "store"},
         0,
         kAnswers,
         kAnswers},
        // No learner in the store: the copy is put back, never written over.
        {"the seed copied over the store",
         copyStoreToLastGood,
         {{seedOverStore}, {}},
         {"last-good", "store"},
         0,
         kAnswers,
         kAnswers},
        // The store holds less of her than the copy and no parent removed
        // anything: the next start puts the copy back, the store as it was
        // kept aside.
        {"a quarter of her answers gone from the store",
         copyStoreToLastGood,
         {{someAnswersGone}, {}},
         {"damaged", "last-good", "store"},
         0,
         kAnswers,
         kAnswers},
        {"the store emptied", copyStoreToLastGood, {{emptyStore}}, {"last-good", "store"}},
        {"a foreign file of model version 0 in the store's place",
         copyStoreToLastGood,
         {{[&] { writeDatabase(storePath(), "CREATE TABLE notes (text TEXT)"); }}},
         {"last-good", "store"}},
        {"a foreign file of model version 6 in the store's place",
         copyStoreToLastGood,
         {{[&] { writeDatabase(storePath(), "CREATE TABLE notes (text TEXT); PRAGMA user_version = 6"); }}},
         {"last-good", "store"}},
        // Put back, it would be refused at every launch until the damaged
        // store holding her was pruned.
        {"a last good copy of our version with no tables, the store damaged",
         [&] { writeDatabase(lastGood(), "PRAGMA user_version = 7"); },
         {{smashStore}, {}, {}, {}},
         {"damaged"}},
        // Her two copies cannot be read by SQLite as they are; later damage
        // leaves copies of the seed, which hold nothing of her: both of hers
        // stay.
        {"both damaged, then the store damaged again at each launch",
         [&] {
             copyStoreToLastGood();
             smash(lastGood());
         },
         {{smashStore}, {dropTable}, {smashStore}, {dropTable}},
         {"damaged", "damaged"}},
        // Cut short, her copy and the seed's later ones read no further than
        // the same page; hers still holds her row.
        {"the store cut at each of five launches, no last good copy",
         {},
         {{cutStoreWithoutCopy},
          {cutStoreWithoutCopy},
          {cutStoreWithoutCopy},
          {cutStoreWithoutCopy},
          {cutStoreWithoutCopy}},
         {"damaged"}},
        // Her two copies are smaller than the noise that replaces the store
        // afterwards, which holds nothing however large.
        {"the store and its last good copy cut, then noise at each of four launches",
         [&] {
             copyStoreToLastGood();
             cut(lastGood(), 50000);
         },
         {{cutStore}, {noiseStore}, {noiseStore}, {noiseStore}, {noiseStore}},
         {"damaged", "damaged"}},
        // Her first page gone, SQLite finds no table; her login, which the
        // settings keep, is found in the records of the pages that remain.
        {"the store's first page lost, then more noise than it holds at each launch",
         [&] {
             UserDefaults::standardUserDefaults().setString(Session::StudentLoginKey, kLearner);
             std::fstream file(storePath(), std::ios::binary | std::ios::in | std::ios::out);
             file << std::string(4096, '\0');
             removeLogs(storePath());
         },
         {{{}, false}, {bigNoiseStore}, {bigNoiseStore}, {bigNoiseStore}, {bigNoiseStore}},
         {"damaged"}},
        // However long the run of damage, the folder keeps a bounded number
        // of copies, hers among them.
        {"a dozen damaged launches, no last good copy",
         {},
         {{cutStoreWithoutCopy},
          {noiseStore},
          {smashStore},
          {dropTable},
          {cutStoreWithoutCopy},
          {noiseStore},
          {bigNoiseStore},
          {cutStoreWithoutCopy},
          {smashStore},
          {noiseStore},
          {dropTable},
          {cutStoreWithoutCopy}},
         {"damaged"}},
        // After a downgrade: the newer game's copy is set aside for it when
        // this game keeps its own, and damage after damage never prunes it.
        {"a last good copy of a newer version, then damage at each launch",
         makeLastGoodNewer,
         {{}, {noiseStore}, {noiseStore}, {smashStore}, {noiseStore}, {noiseStore}, {noiseStore}},
         {"damaged", "last-good", "newer-version", "store"}},
        // The newer game wrote its copy again before each launch: one copy
        // of that version is kept for it, not one a launch.
        {"a last good copy of a newer version met at each of four launches",
         {},
         {{makeLastGoodNewer}, {makeLastGoodNewer}, {makeLastGoodNewer}, {makeLastGoodNewer}},
         {"last-good", "newer-version", "store"}},
        // Set aside as at every other name, and the copy written.
        {"a FIFO where the last good copy belongs",
         [&] { ASSERT_EQ(::mkfifo(lastGood().c_str(), 0600), 0); },
         {{}, {}},
         {"last-good", "store"}},
        {"a last good copy that links to another learner's store, the store damaged",
         [&] {
             buildLearnerStore(elsewhere, kStranger);
             fs::create_symlink(elsewhere, lastGood());
         },
         {{smashStore}},
         {"damaged"}},
        {"a folder where the last good copy belongs",
         [&] { fs::create_directory(lastGood()); },
         {{}, {}, {}},
         {"store"},
         1},
        // Migrated, then killed; then the store is damaged: the copy made
        // before the migration is the newer one, and the last good copy was
        // never written over.
        {"a store of the version before, migrated beside its last good copy",
         [&] {
             fs::remove(storePath());
             buildLearnerStore(storePath(), kLearner, kAnswers + 5, QuorvaneModel::kCurrentVersion - 1);
             buildLearnerStore(lastGood(), kLearner, kAnswers, QuorvaneModel::kCurrentVersion - 1);
             fs::last_write_time(lastGood(), fs::last_write_time(lastGood()) - std::chrono::hours(1));
         },
         {{{}, false}, {smashStore, false}},
         {"damaged", "last-good", "pre-migration", "store"},
         0,
         kAnswers + 5,
         kAnswers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        fs::remove(elsewhere);
        buildLearnerStore(storePath(), kLearner);
        if (c.prepare) {
            c.prepare();
        }
        ASSERT_FALSE(holders(kLearner).empty());

        int noCopyAlerts = 0;
        for (const Launch& launch : c.launches) {
            SCOPED_TRACE(&launch - c.launches.data());
            if (launch.harm) {
                launch.harm();
            }
            startStore();
            if (launch.cleanExit) {
                CoreDataStore::defaultStore().keepLastGoodCopy();
            }
            for (const auto& alert : AlertCenter::defaultCenter().takePendingAlerts()) {
                noCopyAlerts += alert.title == "Spare copy not kept";
            }
            CoreDataStore::resetDefaultStoreForTesting();
            EXPECT_FALSE(holders(kLearner).empty()) << "no file holds the learner";
            EXPECT_LE(damagedCopies(), DamagedStoreCopies::kMostKept);
        }

        EXPECT_EQ(holders(kLearner), c.holders);
        EXPECT_TRUE(holders(kStranger).empty()) << "a learner of a file outside the folder came in";
        EXPECT_EQ(noCopyAlerts, c.noCopyAlerts);
        if (c.storeAnswers >= 0) {
            EXPECT_EQ(answersIn(storePath()), c.storeAnswers);
        }
        if (c.lastGoodAnswers >= 0) {
            EXPECT_EQ(answersIn(lastGood()), c.lastGoodAnswers);
        }
        if (fs::exists(elsewhere)) {
            EXPECT_TRUE(holds(elsewhere, kStranger)) << "what the link points to is left alone";
        }
    }
}

// The last good copy may lose a learner only by a parent's removal, told
// across launches; the copy it replaces is then kept aside, a few at most.
TEST_F(LastGoodCopyTest, OnlyAParentsRemovalLetsTheLastGoodCopyGoWithoutALearner)
{
    constexpr const char* kSister = "theo-sister-3";
    buildLearnerStore(storePath(), kLearner);
    addLearnerRow(storePath(), 2, kSister);
    startStore();
    ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
    ASSERT_TRUE(holds(lastGood(), kSister));

    // Removed, then the game killed before its clean exit: the next one
    // knows it all the same.
    restartStore();
    removeAsAParentDoes(kSister);
    CoreDataStore::resetDefaultStoreForTesting();
    UserDefaults::resetStandardForTesting();
    restartStore();
    EXPECT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
    EXPECT_FALSE(holds(lastGood(), kSister));
    EXPECT_EQ(answersIn(lastGood()), kAnswers);
    ASSERT_EQ(olderCopies().size(), 1u);
    EXPECT_TRUE(holds(olderCopies()[0], kSister)) << "the copy before the removal is kept aside";
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey(CoreDataStore::kLearnersRemovedKey));

    // Learners made and removed again and again: the older copies stay few,
    // the newest kept.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const std::string login = "kid-" + std::to_string(round);
        CoreDataStore::resetDefaultStoreForTesting();
        addLearnerRow(storePath(), 10 + round, login);
        restartStore();
        ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
        restartStore();
        removeAsAParentDoes(login);
        ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
        EXPECT_TRUE(holds(olderCopies().back(), login));
    }
    EXPECT_EQ(olderCopies().size(), CoreDataStore::kOlderLastGoodKept);

    // Her answers fewer, and no parent removed her: the start puts the copy
    // back, which then stays the last good one.
    CoreDataStore::resetDefaultStoreForTesting();
    {
        std::string error;
        auto database = SqliteDatabase::open(storePath(), SqliteDatabase::OpenMode::ReadWrite, &error);
        ASSERT_TRUE(database && database->execute("DELETE FROM GameLog WHERE pk > 10", &error)) << error;
    }
    const auto olderBefore = olderCopies();
    restartStore();
    EXPECT_EQ(answersIn(storePath()), kAnswers);
    EXPECT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
    EXPECT_EQ(answersIn(lastGood()), kAnswers);
    EXPECT_EQ(olderCopies(), olderBefore);

    // Every learner removed by a parent, then killed: the start that finds
    // the store without learners puts nothing back.
    CoreDataStore::resetDefaultStoreForTesting();
    fs::copy_file(lastGood(), storePath(), fs::copy_options::overwrite_existing);
    removeLogs(storePath());
    restartStore();
    removeAsAParentDoes(kLearner);
    CoreDataStore::resetDefaultStoreForTesting();
    UserDefaults::resetStandardForTesting();
    AlertCenter::defaultCenter().resetForTesting();
    restartStore();
    EXPECT_TRUE(Student::findAll().empty());
    EXPECT_TRUE(AlertCenter::defaultCenter().pendingAlerts().empty());
    EXPECT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
    EXPECT_FALSE(holds(lastGood(), kLearner));
    EXPECT_TRUE(holds(olderCopies().back(), kLearner));
}

// The older copies kept are the newest by the numbers the game gave their
// names, never by the dates in them: a clock once ahead left names dated
// 2099, numbers past nine sort before two as text, and the next number may
// be wider than any integer the game once read. The copy holding the
// learner a parent just removed is always among them.
TEST_F(LastGoodCopyTest, TheOlderCopyKeptAtARemovalOutlivesCopiesOfAClockAhead)
{
    constexpr const char* kSister = "theo-sister-3";
    struct Case {
        const char* name;
        // What follows the prefix in the copies already there, oldest first.
        std::vector<std::string> earlier;
        // Those left beside the copy just kept.
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases = {
        {"three named in 2099",
         {"20990101-000000", "20990102-000000", "20990103-000000"},
         {"20990102-000000", "20990103-000000"}},
        {"numbers past nine",
         {"8-20260101-000000", "9-20260101-000000", "10-20260101-000000"},
         {"9-20260101-000000", "10-20260101-000000"}},
        {"an earlier game's before numbered ones",
         {"20990101-000000", "1-20200101-000000", "2-20200101-000000"},
         {"1-20200101-000000", "2-20200101-000000"}},
        {"the widest numbers, the next one wider",
         {"999999999999999997-20260101-000000", "999999999999999998-20260101-000000",
          "999999999999999999-20260101-000000"},
         {"999999999999999998-20260101-000000", "999999999999999999-20260101-000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        buildLearnerStore(storePath(), kLearner);
        addLearnerRow(storePath(), 2, kSister);
        startStore();
        ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
        for (const std::string& name : c.earlier) {
            buildLearnerStore(documentsDirectory() / (kOlderPrefix + name), kLearner);
        }

        restartStore();
        removeAsAParentDoes(kSister);
        ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
        CoreDataStore::resetDefaultStoreForTesting();

        const auto copies = olderCopies();
        ASSERT_EQ(copies.size(), CoreDataStore::kOlderLastGoodKept);
        EXPECT_TRUE(holds(copies.back(), kSister)) << copies.back() << ": the copy before the removal is the newest";
        std::vector<std::string> names;
        for (std::size_t i = 0; i + 1 < copies.size(); ++i) {
            names.push_back(copies[i].filename().string().substr(std::string(kOlderPrefix).size()));
        }
        EXPECT_EQ(names, c.kept);
    }
}

// The date the restore tells is that of what the copy holds: the moment the
// clean exit wrote it, recorded in it, whatever its file's time says (a
// folder copied without its times); a copy of an earlier game, which has no
// such record, is dated by its file.
TEST_F(LastGoodCopyTest, ARestoreTellsTheDateOfTheCleanExitThatWroteTheCopy)
{
    const auto localText = [](std::chrono::system_clock::time_point when) {
        const std::time_t time = std::chrono::system_clock::to_time_t(when);
        std::tm parts{};
        localtime_r(&time, &parts);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
        return std::string(text);
    };
    // The file time a copy made without times gets: long after the exit.
    std::tm copied{};
    copied.tm_year = 2031 - 1900;
    copied.tm_mon = 5;
    copied.tm_mday = 7;
    copied.tm_hour = 9;
    copied.tm_min = 41;
    copied.tm_isdst = -1;
    const auto copiedAt = std::chrono::system_clock::from_time_t(std::mktime(&copied));
    struct Case {
        const char* name;
        // Writes the last good copy; the dates the restore may tell.
        std::function<std::vector<std::string>()> write;
    };
    const std::vector<Case> cases = {
        {"written by a clean exit",
         [&] {
             startStore();
             const std::string before = localText(std::chrono::system_clock::now());
             EXPECT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
             const std::string after = localText(std::chrono::system_clock::now());
             CoreDataStore::resetDefaultStoreForTesting();
             return std::vector<std::string>{before, after};
         }},
        {"of an earlier game, with no record",
         [&] {
             fs::copy_file(storePath(), lastGood());
             return std::vector<std::string>{localText(copiedAt)};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        buildLearnerStore(storePath(), kLearner);
        const std::vector<std::string> dates = c.write();
        fs::last_write_time(lastGood(), std::chrono::file_clock::from_sys(copiedAt));
        cut(storePath(), 100000);
        removeLogs(storePath());

        test::LogCapture log;
        restartStore();
        EXPECT_EQ(answersIn(storePath()), kAnswers);
        const auto alerts = AlertCenter::defaultCenter().takePendingAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        const auto tells = [&](const std::string& text) {
            return std::any_of(dates.begin(), dates.end(), [&](const std::string& date) {
                return text.find(std::string(CoreDataStore::kRestoredAlertText) + date + ")") != std::string::npos;
            });
        };
        EXPECT_TRUE(tells(alerts[0].message)) << alerts[0].message;
        const auto lines = log.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find("put back from its last good copy") != std::string::npos
                && std::any_of(dates.begin(), dates.end(), [&](const std::string& date) {
                       return line.find(" of " + date + ":") != std::string::npos;
                   });
        })) << "the log dates it alike";
    }
}

// The store found holding less than its copy, whatever made it so, is caught
// up by the start, before anything is played: judged by which answers each
// learner has, a parent's removal (recorded in the store itself) excepted.
TEST_F(LastGoodCopyTest, AStartCatchesUpAStoreBehindItsCopyUnlessAParentRemovedWhatIsMissing)
{
    constexpr const char* kSister = "theo-sister-3";
    const auto execute = [&](const std::string& sql) {
        std::string error;
        auto database = SqliteDatabase::open(storePath(), SqliteDatabase::OpenMode::ReadWrite, &error);
        ASSERT_TRUE(database && database->execute(sql, &error)) << error;
    };
    const auto equations = [&](const fs::path& path) {
        std::vector<std::string> all;
        auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::Immutable);
        SqliteStatement statement =
            database ? database->prepare("SELECT equation FROM GameLog ORDER BY equation") : SqliteStatement();
        while (statement.isValid() && statement.step() == SqliteStatement::StepResult::Row) {
            all.push_back(statement.columnText(0).value_or(""));
        }
        return all;
    };
    struct Case {
        const char* name;
        // Done to the folder's store between its last clean exit and the start.
        std::function<void()> harm;
        bool caughtUp;
    };
    const std::vector<Case> cases = {
        {"an older store put back by a tool", [&] { execute("DELETE FROM GameLog WHERE pk > 250"); }, true},
        // As many answers, but not the same ones: a count alone misses it.
        {"her answers replaced by as many others",
         [&] { execute("UPDATE GameLog SET equation = 'other ' || equation WHERE pk > 390"); }, true},
        {"her sister, who had no answer, gone", [&] { execute("DELETE FROM Student WHERE login = 'theo-sister-3'"); },
         true},
        {"her sister removed by a parent, the game killed before its settings were written",
         [&] {
             startStore();
             removeAsAParentDoes(kSister);
             CoreDataStore::resetDefaultStoreForTesting();
             UserDefaults::resetStandardForTesting();
         },
         false},
        // A record of a removal names a login, not a learner: her sister made
        // again after it is not removed.
        {"her sister removed, made again, then gone without a parent",
         [&] {
             startStore();
             removeAsAParentDoes(kSister);
             CoreDataStore::resetDefaultStoreForTesting();
             addLearnerRow(storePath(), 3, kSister);
             ASSERT_TRUE(restartStore());
             ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
             CoreDataStore::resetDefaultStoreForTesting();
             execute("DELETE FROM Student WHERE login = 'theo-sister-3'");
         },
         true},
        // An earlier game kept the removal in the settings.
        {"her sister removed by an earlier game",
         [&] {
             UserDefaults::standardUserDefaults().setObject(CoreDataStore::kLearnersRemovedKey,
                                                            nlohmann::json::array({kSister}));
             execute("DELETE FROM Student WHERE login = 'theo-sister-3'");
         },
         false},
        {"the store ahead of its copy",
         [&] {
             execute("INSERT INTO GameLog (entityId, equation, gamePlaySkill) VALUES (9999, 'played since', (SELECT "
                     "max(pk) FROM GamePlaySkill))");
         },
         false},
        // Whether a removal came after the copy is whether the copy holds
        // its record: the copy's time says nothing (a folder copied without
        // its times, a clock set back).
        {"her sister removed by a parent and the game killed, the copy's time an hour ahead",
         [&] {
             startStore();
             removeAsAParentDoes(kSister);
             CoreDataStore::resetDefaultStoreForTesting();
             UserDefaults::resetStandardForTesting();
             fs::last_write_time(lastGood(), fs::file_time_type::clock::now() + std::chrono::hours(1));
         },
         false},
        // An earlier game's list counts only for learners the store lacks.
        {"an older store put back, an earlier game's list naming her, who is in it",
         [&] {
             UserDefaults::standardUserDefaults().setObject(CoreDataStore::kLearnersRemovedKey,
                                                            nlohmann::json::array({kLearner}));
             execute("DELETE FROM GameLog WHERE pk > 250");
         },
         true},
        // The copy records the removal; a tool then puts back the store as
        // it was before it, with nothing played between.
        {"the store from before a parent's removal put back",
         [&] {
             const fs::path before = storePath().string() + ".backup";
             fs::copy_file(storePath(), before);
             startStore();
             removeAsAParentDoes(kSister);
             ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
             CoreDataStore::resetDefaultStoreForTesting();
             fs::rename(before, storePath());
             removeLogs(storePath());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        buildLearnerStore(storePath(), kLearner);
        addLearnerRow(storePath(), 2, kSister);
        startStore();
        ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
        CoreDataStore::resetDefaultStoreForTesting();
        c.harm();
        const std::vector<std::string> copied = equations(lastGood());
        const bool sisterCopied = holds(lastGood(), kSister);
        const std::vector<std::string> found = equations(storePath());
        const bool sisterFound = holds(storePath(), kSister);

        restartStore();
        std::vector<std::string> told;
        for (const auto& alert : AlertCenter::defaultCenter().takePendingAlerts()) {
            told.push_back(alert.message);
        }
        if (c.caughtUp) {
            EXPECT_EQ(equations(storePath()), copied);
            EXPECT_EQ(holds(storePath(), kSister), sisterCopied);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_TRUE(told[0].starts_with(CoreDataStore::kBehindAlertOpening)) << told[0];
            EXPECT_EQ(damagedCopies(), 1u) << "the store as it was found is kept";
        } else {
            EXPECT_EQ(equations(storePath()), found);
            EXPECT_EQ(holds(storePath(), kSister), sisterFound);
            EXPECT_TRUE(told.empty());
        }
        // Either way the exit keeps the store as the copy, and the next start
        // finds nothing to catch up; an earlier game's list is gone.
        EXPECT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
        EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey(CoreDataStore::kLearnersRemovedKey));
        restartStore();
        EXPECT_TRUE(AlertCenter::defaultCenter().takePendingAlerts().empty());
    }
}

// Of the last good and pre-migration copies, a restore puts back, and the
// start compares with, the one holding the most of what was played, however
// their file times read.
TEST_F(LastGoodCopyTest, TheCopyPutBackIsTheOneHoldingMostWhateverItsTime)
{
    constexpr const char* kSister = "theo-sister-3";
    const fs::path preMigration = storePath().string() + ".pre-migration";
    const auto execute = [&](const fs::path& file, const std::string& sql) {
        std::string error;
        auto database = SqliteDatabase::open(file, SqliteDatabase::OpenMode::ReadWrite, &error);
        ASSERT_TRUE(database && database->execute(sql, &error)) << error;
    };
    const auto anHourAhead = [](const fs::path& file) {
        fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::hours(1));
    };
    struct Case {
        const char* name;
        // Leaves the two copies beside the store (of her answers and her
        // sister), then their times are set.
        std::function<void()> copies;
        std::int64_t answersBack;
        bool sisterBack;
    };
    const std::vector<Case> cases = {
        {"a pre-migration copy of fewer answers touched ahead",
         [&] {
             fs::copy_file(lastGood(), preMigration);
             execute(preMigration, "DELETE FROM GameLog WHERE pk > 1");
             anHourAhead(preMigration);
         },
         kAnswers, true},
        {"the last good copy behind the pre-migration copy, touched ahead",
         [&] {
             fs::copy_file(lastGood(), preMigration);
             execute(lastGood(), "DELETE FROM GameLog WHERE pk > 100");
             anHourAhead(lastGood());
         },
         kAnswers, true},
        {"a parent's removal after the pre-migration copy, which is touched ahead",
         [&] {
             fs::copy_file(lastGood(), preMigration);
             startStore();
             removeAsAParentDoes(kSister);
             ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
             CoreDataStore::resetDefaultStoreForTesting();
             anHourAhead(preMigration);
         },
         kAnswers, false},
        {"a pre-migration copy of the version before, with more answers, touched ahead",
         [&] {
             buildLearnerStore(preMigration, kLearner, kAnswers + 50, QuorvaneModel::kCurrentVersion - 1);
             anHourAhead(preMigration);
         },
         kAnswers, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        buildLearnerStore(storePath(), kLearner);
        addLearnerRow(storePath(), 2, kSister);
        startStore();
        ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
        CoreDataStore::resetDefaultStoreForTesting();
        c.copies();
        smash(storePath());
        removeLogs(storePath());

        restartStore();
        EXPECT_EQ(answersIn(storePath()), c.answersBack);
        EXPECT_EQ(holds(storePath(), kSister), c.sisterBack);
        // The copy put back is the one the exit renews, with no false alarm.
        EXPECT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
        AlertCenter::defaultCenter().resetForTesting();
        restartStore();
        EXPECT_TRUE(AlertCenter::defaultCenter().takePendingAlerts().empty());
        EXPECT_EQ(answersIn(storePath()), c.answersBack);
    }
}

// A copy the exit cannot renew is never left behind in silence: the next
// start tells the parent, and catches the store up.
TEST_F(LastGoodCopyTest, AnExitThatCannotRenewTheCopyIsToldAndTheNextStartCatchesUp)
{
    buildLearnerStore(storePath(), kLearner);
    startStore();
    ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
    // Answers lost while the game runs (another program's doing).
    std::string error;
    auto other = SqliteDatabase::open(storePath(), SqliteDatabase::OpenMode::ReadWrite, &error);
    ASSERT_TRUE(other && other->execute("DELETE FROM GameLog WHERE pk > 300", &error)) << error;
    other.reset();
    EXPECT_FALSE(CoreDataStore::defaultStore().keepLastGoodCopy());
    EXPECT_EQ(answersIn(lastGood()), kAnswers);

    restartStore();
    std::vector<std::string> titles;
    for (const auto& alert : AlertCenter::defaultCenter().takePendingAlerts()) {
        titles.push_back(alert.title);
    }
    // The copy the exit kept because it held more is back in the store's
    // place: "Spare copy not kept" would tell a grown-up to move out the
    // only file that held those answers.
    EXPECT_EQ(titles, std::vector<std::string>{"Oops!"});
    EXPECT_EQ(answersIn(storePath()), kAnswers);
    EXPECT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
}

// What "Spare copy not kept" asks of a grown-up follows why the exit kept
// no copy: a copy left because it holds more than the store must stay.
TEST_F(LastGoodCopyTest, TheSpareCopyAlertNeverAsksToMoveOutACopyHoldingMore)
{
    struct Case {
        const char* name;
        bool holdsMore;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"the copy could not be written", false, CoreDataStore::kNoLastGoodCopyAlertText},
        {"the copy was kept as it was, holding more", true, CoreDataStore::kCopyHoldsMoreAlertText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        buildLearnerStore(storePath(), kLearner);
        startStore();
        ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
        UserDefaults& settings = UserDefaults::standardUserDefaults();
        settings.setBool(CoreDataStore::kLastGoodCopyFailedKey, true);
        if (c.holdsMore) {
            settings.setBool(CoreDataStore::kLastGoodCopyHoldsMoreKey, true);
        }
        settings.synchronize();
        restartStore();
        const auto alerts = AlertCenter::defaultCenter().takePendingAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, CoreDataStore::kNoLastGoodCopyAlertTitle);
        EXPECT_EQ(alerts[0].message, std::string(c.text) + lastGood().filename().string());
    }
}

// A disk too full for the copy to be put back: the full-disk alert, no seed
// in the store's place, the learners shown from memory; the first start
// with room puts the copy back. The store, left at its name, is set aside
// once, not again by each start that meets it.
TEST_F(LastGoodCopyTest, ACopyThatDoesNotFitWaitsForTheFirstStartWithRoom)
{
    buildLearnerStore(storePath(), kLearner);
    startStore();
    ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
    CoreDataStore::resetDefaultStoreForTesting();
    struct Harm {
        const char* name;
        std::function<void()> apply;
        // Damaged copies the two starts leave.
        std::size_t setAside;
    };
    const std::vector<Harm> harms = {
        {"the store cut short", [&] { cut(storePath(), 100000); }, 1},
        {"the store missing", [&] { fs::remove(storePath()); }, 0},
        {"an older store put back",
         [&] {
             std::string error;
             auto database = SqliteDatabase::open(storePath(), SqliteDatabase::OpenMode::ReadWrite, &error);
             ASSERT_TRUE(database && database->execute("DELETE FROM GameLog WHERE pk > 100", &error)) << error;
         },
         1}};
    for (const Harm& harm : harms) {
        SCOPED_TRACE(harm.name);
        const std::size_t copiesBefore = damagedCopies();
        fs::copy_file(lastGood(), storePath(), fs::copy_options::overwrite_existing);
        removeLogs(storePath());
        harm.apply();
        const bool storeThere = fs::exists(storePath());
        const std::int64_t answersFound = storeThere ? answersIn(storePath()) : -1;
        DiskSpace::setWriteFaultForTesting(
            [](const fs::path& path) { return path.string().ends_with(".partial") ? ENOSPC : 0; });
        const auto context = restartStore();
        ASSERT_TRUE(context);
        EXPECT_TRUE(CoreDataStore::defaultStore().isRunningInMemory());
        EXPECT_FALSE(CoreDataStore::defaultStore().isFolderOwnStore());
        EXPECT_EQ(Student::findAll().size(), 1u) << "her copy is shown";
        EXPECT_TRUE(DiskSpace::isFull());
        for (const auto& alert : AlertCenter::defaultCenter().takePendingAlerts()) {
            EXPECT_EQ(alert.message.find(CoreDataStore::kNotRestoredAlertText), std::string::npos);
        }
        EXPECT_EQ(fs::exists(storePath()), storeThere) << "no seed goes in its place";
        for (const char* side : {"-wal", "-shm"}) {
            EXPECT_FALSE(fs::exists(lastGood().string() + side)) << "the copy is only read";
        }
        if (storeThere) {
            EXPECT_EQ(answersIn(storePath()), answersFound) << "the store is left for the next start";
        }
        EXPECT_FALSE(CoreDataStore::defaultStore().keepLastGoodCopy());
        EXPECT_EQ(answersIn(lastGood()), kAnswers);

        DiskSpace::resetForTesting();
        restartStore();
        EXPECT_FALSE(CoreDataStore::defaultStore().isRunningInMemory());
        EXPECT_EQ(answersIn(storePath()), kAnswers);
        EXPECT_EQ(damagedCopies() - copiesBefore, harm.setAside);
        AlertCenter::defaultCenter().resetForTesting();
        CoreDataStore::resetDefaultStoreForTesting();
    }
}

// A copy that cannot be put back for another cause leaves a store that is
// behind it as it was found, never the seed in its place.
TEST_F(LastGoodCopyTest, AStoreBehindACopyThatCannotBePutBackStaysAsItWasFound)
{
    buildLearnerStore(storePath(), kLearner);
    startStore();
    ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
    CoreDataStore::resetDefaultStoreForTesting();
    {
        std::string error;
        auto database = SqliteDatabase::open(storePath(), SqliteDatabase::OpenMode::ReadWrite, &error);
        ASSERT_TRUE(database && database->execute("DELETE FROM GameLog WHERE pk > 100", &error)) << error;
    }
    DiskSpace::setWriteFaultForTesting(
        [](const fs::path& path) { return path.string().ends_with(".partial") ? EIO : 0; });
    restartStore();
    DiskSpace::resetForTesting();
    EXPECT_FALSE(CoreDataStore::defaultStore().isRunningInMemory());
    EXPECT_TRUE(CoreDataStore::defaultStore().isFolderOwnStore());
    EXPECT_EQ(Student::findAll().size(), 1u);
    EXPECT_EQ(answersIn(storePath()), 100);
    EXPECT_FALSE(CoreDataStore::defaultStore().keepLastGoodCopy()) << "the copy is not written over";
    EXPECT_EQ(answersIn(lastGood()), kAnswers);
    restartStore();
    EXPECT_EQ(answersIn(storePath()), kAnswers) << "the next start puts it back";
}

// A round killed with its answers in the log; then a tool puts an older
// store file at the store's name and leaves the log beside it. The log was
// started on the state the last clean exit left, which the last good copy
// holds: the start puts back the copy with the log. A start after a kill at
// any step of that, or after one that found no room for it, ends the same.
TEST_F(LastGoodCopyTest, AStartAfterAKillAtAnyStepPutsBackTheCopyWithTheLogAlike)
{
    const fs::path harmed = environment().rootDirectory() / "harmed";
    killRoundThenPutAnOlderFileBack(harmed);
    constexpr std::int64_t kAll = kAnswers + 200 + 50;
    const fs::path withLog = documentsDirectory() / ".quorvane-model.sqlite.with-log";
    struct Step {
        const char* name;
        std::function<void()> killedAfter;
        bool noRoom = false;
    };
    const std::vector<Step> steps = {
        {"before anything", [] {}},
        {"while the copy with the log was made",
         [&] {
             std::ofstream(withLog) << "half";
             std::ofstream(withLog.string() + "-wal") << "half";
         }},
        {"once the store as found was kept aside, while the copy went in",
         [&] {
             fs::create_hard_link(storePath(), storePath().string() + ".damaged-20260101-000000");
             fs::copy_file(lastGood(), storePath().string() + ".partial");
             fs::resize_file(storePath().string() + ".partial", fs::file_size(lastGood()) / 2);
         }},
        {"once the copy with the log went in, its log and index still beside it",
         [&] {
             fs::create_hard_link(storePath(), storePath().string() + ".damaged-20260101-000000");
             std::string reason;
             ASSERT_EQ(WriteAheadLogCheck::applyToCopy(storePath(), lastGood(), withLog, &reason),
                       WriteAheadLogCheck::Verdict::Belongs)
                 << reason;
             fs::rename(withLog, storePath());
         }},
        {"with no room for the copy with the log", [] {}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        startOverOn(harmed);
        ASSERT_EQ(answersIn(storePath()), kAnswers);
        step.killedAfter();
        if (step.noRoom) {
            DiskSpace::setWriteFaultForTesting(
                [](const fs::path& path) { return path.string().ends_with(".partial") ? ENOSPC : 0; });
            restartStore();
            EXPECT_TRUE(CoreDataStore::defaultStore().isRunningInMemory());
            EXPECT_EQ(answersIn(storePath()), kAnswers) << "the store is left for the next start";
            EXPECT_TRUE(fs::exists(storePath().string() + "-wal")) << "the log stays beside it";
            DiskSpace::resetForTesting();
        }
        for (int start = 0; start < 2; ++start) {
            restartStore();
            EXPECT_FALSE(CoreDataStore::defaultStore().isRunningInMemory());
            EXPECT_EQ(answersIn(storePath()), kAll);
            EXPECT_EQ(holders(kLearner).front(), "damaged") << "the store as found is kept aside";
        }
        EXPECT_FALSE(anyLogSetAside());
        for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
            const std::string name = entry.path().filename().string();
            EXPECT_NE(name, withLog.filename().string());
            EXPECT_FALSE(name.ends_with(".partial")) << name;
        }
    }
}

// The log of a killed round follows the last good copy; the copy with the
// log goes in only when the store found at the store's name is behind it:
// it holds less of it, and nothing of its own beyond it that the copy
// alone would not replace as well.
TEST_F(LastGoodCopyTest, TheCopyWithTheLogGoesInOnlyOverAStoreBehindIt)
{
    const fs::path harmed = environment().rootDirectory() / "harmed";
    killRoundThenPutAnOlderFileBack(harmed);
    const fs::path log = storePath().string() + "-wal";
    // A store file played to a clean exit on the folder as `prepare` leaves it.
    const auto playedOn = [&](const std::function<void()>& prepare, int from, int count) {
        startOverOn(harmed);
        prepare();
        restartStore();
        addAnswers(from, count);
        CoreDataStore::resetDefaultStoreForTesting();
        return readBytes(storePath());
    };
    const auto copyAlone = [&] {
        fs::copy_file(lastGood(), storePath(), fs::copy_options::overwrite_existing);
        removeLogs(storePath());
    };
    struct Case {
        const char* name;
        std::function<std::string()> store;
        std::int64_t answers;
        bool logSetAside;
    };
    const std::vector<Case> cases = {
        {"an older file", [&] { return readBytes(harmed / storePath().filename()); }, kAnswers + 250, false},
        {"a store holding all of the copy with the log, and more", [&] { return playedOn([] {}, 3000, 10); },
         kAnswers + 260, true},
        {"the copy gone its own way", [&] { return playedOn(copyAlone, 3000, 30); }, kAnswers + 230, true},
        {"the copy gone its own way, without some of the copy",
         [&] {
             playedOn(copyAlone, 3000, 30);
             // Lost afterwards by another program's doing.
             std::string error;
             auto database = SqliteDatabase::open(storePath(), SqliteDatabase::OpenMode::ReadWrite, &error);
             EXPECT_TRUE(database && database->execute("DELETE FROM GameLog WHERE entityId < 10", &error)) << error;
             database.reset();
             return readBytes(storePath());
         },
         kAnswers + 250, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string found = c.store();
        startOverOn(harmed);
        std::ofstream(storePath(), std::ios::binary | std::ios::trunc) << found;
        ASSERT_TRUE(fs::exists(log));
        restartStore();
        EXPECT_EQ(answersIn(storePath()), c.answers);
        EXPECT_EQ(anyLogSetAside(), c.logSetAside);
        EXPECT_EQ(damagedCopies(), c.logSetAside ? 0u : 1u) << "the store as found is kept aside when replaced";
    }
}

// Copies cut short beside a healthy store are judged once, as damaged
// copies, whose rule bounds them: never left at their names for ever.
TEST_F(LastGoodCopyTest, AScratchCopyBesideAHealthyStoreIsJudgedOnce)
{
    buildLearnerStore(storePath(), kLearner);
    startStore();
    ASSERT_TRUE(CoreDataStore::defaultStore().keepLastGoodCopy());
    CoreDataStore::resetDefaultStoreForTesting();
    fs::copy_file(lastGood(), storePath().string() + ".partial");
    std::ofstream(lastGood().string() + ".partial") << "half";
    for (int start = 0; start < 2; ++start) {
        restartStore();
        EXPECT_FALSE(fs::exists(storePath().string() + ".partial"));
        EXPECT_FALSE(fs::exists(lastGood().string() + ".partial"));
        EXPECT_EQ(holders(kLearner), (std::vector<std::string>{"damaged", "last-good", "store"}));
        EXPECT_EQ(damagedCopies(), 2u);
    }
    EXPECT_EQ(answersIn(storePath()), kAnswers);
}

} // namespace
} // namespace quorvane
