/*
 * Checks what starting CoreDataStore does with a store file in various conditions. Each condition
 * builds a store holding learner maya with one play and alters it; the test then starts the store
 * and checks memory mode, the pending alert and which data is visible. After closing, the file
 * must be byte-identical, unless damage set it aside as a copy and replaced it with the seed.
 * damagedCopies finds those copies by name prefix and orders them oldest first. holder keeps an
 * outside connection open for the lock condition; TearDown releases it and restores the folder's
 * permissions.
 */
#include <fstream>
#include <functional>
#include <random>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "data/model/GamePlay.h"
#include "data/model/Scene.h"
#include "data/model/SetAsideOrder.h"
#include "data/model/Student.h"
#include "platform/store/SqliteDatabase.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// What a launch does with a store file in each condition a user's machine can
// produce: only damage replaces it, and then the old file is kept aside.
class StoreConditionsTest : public StoreTestFixture {
protected:
    enum class Outcome {
        // Opened on the file, nothing said.
        OnFile,
        // The file is left untouched; the launch plays on the seed in memory.
        InMemory,
        // The file is left untouched; the launch shows its learners and plays
        // on a copy of it in memory.
        ReadOnlyCopy,
        // Another program holds the file: the game must end.
        InUse,
        // Set aside as damaged, replaced by the seed, the apology shown.
        Replaced,
    };

    struct Condition {
        const char* name;
        // Changes the store (or what stands around it) before the launch.
        std::function<void()> apply;
        Outcome outcome;
        // The alert's message, for the outcomes that show one.
        std::string message;
    };

    // The seed holds a single scene, "intro", so a count of one scene shows that seed data is in
    // use.
    void SetUp() override
    {
        StoreTestFixture::SetUp();
        buildSeed([](const auto& context) {
            auto scene = Scene::createManagedObjectInContext(context);
            scene->setEntityId(1);
            scene->setName("intro");
            scene->setSequence(1);
        });
    }

    // Releases the holding connection and gives the folder back its write access before the base
    // teardown, since a condition may leave either behind.
    void TearDown() override
    {
        holder.reset();
        fs::permissions(documentsDirectory(), fs::perms::owner_all);
        StoreTestFixture::TearDown();
    }

    // The store file with a learner and some of its play.
    void buildLearnersStore()
    {
        // The play is linked to the learner, so a count of 1 and 1 from learnerRowsIn shows both
        // the learner and the link survived.
        buildStore(storePath(), [](const auto& context) {
            auto student = Student::createManagedObjectInContext(context);
            student->setEntityId(1);
            student->setLogin("maya");
            student->setFirstname("Maya");
            auto play = GamePlay::createManagedObjectInContext(context);
            play->setEntityId(1);
            play->setStatus("ENDED");
            play->setStudent(student);
        });
    }

    static std::string readBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        // Read in binary so the comparisons are byte for byte. A file that cannot be opened reads
        // as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static void writeBytes(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    static void execute(const fs::path& path, const std::string& sql)
    {
        std::string error;
        // A failed ASSERT returns only from this helper, not from the calling test.
        auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadWrite, &error);
        ASSERT_TRUE(database) << error;
        ASSERT_TRUE(database->execute(sql, &error)) << error;
    }

    // Rows of the learner and of its play in the file, read as a tool would.
    static std::pair<std::int64_t, std::int64_t> learnerRowsIn(const fs::path& path)
    {
        // Opened read-only. It answers {-1, -1} when the file cannot be opened, and -1 for a query
        // that returns no row.
        auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadOnly);
        if (!database) {
            return {-1, -1};
        }
        auto count = [&database](const char* sql) {
            SqliteStatement statement = database->prepare(sql);
            return statement.step() == SqliteStatement::StepResult::Row ? statement.columnInteger(0) : -1;
        };
        return {count("SELECT count(*) FROM Student WHERE login = 'maya'"),
                count("SELECT count(*) FROM GamePlay WHERE student IS NOT NULL")};
    }

    std::vector<fs::path> damagedCopies() const
    {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(documentsDirectory())) {
            const std::string name = entry.path().filename().string();
            // Matches by prefix and skips the -wal and -shm files kept beside each copy.
            if (name.rfind("quorvane-model.sqlite.damaged-", 0) == 0 && !name.ends_with("-wal")
                && !name.ends_with("-shm")) {
                copies.push_back(entry.path());
            }
        }
        SetAsideOrder::sortOldestFirst(copies, "quorvane-model.sqlite.damaged-");
        return copies;
    }

    // An outside connection that some conditions leave open while the store starts.
    std::unique_ptr<SqliteDatabase> holder;
};

TEST_F(StoreConditionsTest, OnlyDamageReplacesTheStoreAndEveryOtherConditionLeavesItUntouched)
{
    const std::vector<Condition> conditions = {
        {"locked by another connection",
         [this] {
             // BEGIN EXCLUSIVE on a second connection keeps the file locked while the store
             // starts.
             holder = SqliteDatabase::open(storePath(), SqliteDatabase::OpenMode::ReadWrite);
             ASSERT_TRUE(holder->execute("BEGIN EXCLUSIVE"));
         },
         Outcome::InUse, ""},
        {"newer version", [this] { execute(storePath(), "PRAGMA user_version = 999"); }, Outcome::InMemory,
         CoreDataStore::kNewerStoreMessage},
        {"read-only file", [this] { fs::permissions(storePath(), fs::perms::owner_read); }, Outcome::ReadOnlyCopy,
         CoreDataStore::kReadOnlyStoreMessage},
        {"read-only folder",
         [this] { fs::permissions(documentsDirectory(), fs::perms::owner_read | fs::perms::owner_exec); },
         Outcome::ReadOnlyCopy, CoreDataStore::kReadOnlyFolderMessage},
        // No shared-memory file can be made beside a log-mode file here.
        {"read-only folder, store in log mode",
         [this] {
             execute(storePath(), "PRAGMA journal_mode = WAL");
             fs::permissions(documentsDirectory(), fs::perms::owner_read | fs::perms::owner_exec);
         },
         Outcome::ReadOnlyCopy, CoreDataStore::kReadOnlyFolderMessage},
        {"directory in place",
         [this] {
             // Moves the intact file into a directory created at the store path, so the path now
             // names a directory.
             fs::rename(storePath(), documentsDirectory() / "store");
             fs::create_directory(storePath());
             fs::rename(documentsDirectory() / "store", storePath() / "quorvane-model.sqlite");
         },
         Outcome::InMemory, CoreDataStore::kNotAFileMessage},
        {"truncated",
         [this] {
             const std::string bytes = readBytes(storePath());
             writeBytes(storePath(), bytes.substr(0, bytes.size() / 2));
         },
         Outcome::Replaced, CoreDataStore::kDamagedAlertOpening},
        {"random bytes",
         [this] {
             // A fixed seed gives the same 32768 bytes on every run.
             std::mt19937 random(17);
             std::string bytes(32768, '\0');
             for (char& byte : bytes) {
                 byte = static_cast<char>(random() & 0xff);
             }
             writeBytes(storePath(), bytes);
         },
         Outcome::Replaced, CoreDataStore::kDamagedAlertOpening},
        {"foreign schema", [this] { execute(storePath(), "DROP TABLE SkillType"); }, Outcome::Replaced,
         CoreDataStore::kDamagedAlertOpening},
        {"garbage write-ahead log",
         [this] {
             // A log of constant bytes beside a WAL-mode file is expected to leave the store
             // opened on its file, with no alert.
             execute(storePath(), "PRAGMA journal_mode = WAL");
             writeBytes(fs::path(storePath().string() + "-wal"), std::string(8192, '\x5a'));
         },
         Outcome::OnFile, ""},
    };

    for (const Condition& condition : conditions) {
        SCOPED_TRACE(condition.name);
        // The store, the alerts, the store file and any earlier copies are all cleared, so each
        // condition starts alike.
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        fs::remove_all(storePath());
        for (const auto& copy : damagedCopies()) {
            fs::remove(copy);
        }
        buildLearnersStore();
        condition.apply();
        // In the directory case the intact file lies inside the directory, so that inner file is
        // the one compared.
        const fs::path mainFile = fs::is_directory(storePath()) ? storePath() / "quorvane-model.sqlite" : storePath();
        // Taken before the start, so a set-aside copy or an untouched file can be compared with it
        // afterwards.
        const std::string before = readBytes(mainFile);

        startStore();
        CoreDataStore& store = CoreDataStore::defaultStore();
        const auto alerts = AlertCenter::defaultCenter().pendingAlerts();
        switch (condition.outcome) {
        case Outcome::OnFile:
            EXPECT_FALSE(store.isRunningInMemory());
            EXPECT_TRUE(alerts.empty());
            EXPECT_TRUE(Student::findByLogin("maya"));
            break;
        case Outcome::InMemory:
            EXPECT_TRUE(store.isRunningInMemory());
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, CoreDataStore::kInMemoryAlertTitle);
            EXPECT_EQ(alerts[0].message, condition.message);
            EXPECT_EQ(Scene::findAll().size(), 1u) << "the seed's data";
            EXPECT_FALSE(Student::findByLogin("maya"));
            break;
        case Outcome::ReadOnlyCopy:
            EXPECT_TRUE(store.isRunningInMemory());
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, CoreDataStore::kInMemoryAlertTitle);
            EXPECT_EQ(alerts[0].message, condition.message);
            EXPECT_TRUE(Student::findByLogin("maya")) << "the learner is shown";
            EXPECT_EQ(GamePlay::countOfEntities(), 1u) << "with its play";
            break;
        case Outcome::InUse:
            EXPECT_TRUE(store.isStoreInUse());
            EXPECT_TRUE(alerts.empty()) << "the game ends with a message instead";
            break;
        case Outcome::Replaced:
            EXPECT_FALSE(store.isRunningInMemory());
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, CoreDataStore::kResetAlertTitle);
            // The message must start with the damage opening, then mention both the data not
            // restored and where the kept copy is.
            EXPECT_EQ(alerts[0].message.rfind(condition.message, 0), 0u) << alerts[0].message;
            EXPECT_NE(alerts[0].message.find(CoreDataStore::kNotRestoredAlertText), std::string::npos)
                << "no clean exit yet: " << alerts[0].message;
            EXPECT_NE(alerts[0].message.find(CoreDataStore::kKeptCopyAlertText), std::string::npos)
                << "where the damaged file is: " << alerts[0].message;
            EXPECT_EQ(Scene::findAll().size(), 1u) << "a fresh copy of the seed";
            break;
        }
        // Only a replacement may leave a damaged copy behind.
        EXPECT_TRUE(damagedCopies().empty() || condition.outcome == Outcome::Replaced);

        // Closes the store and the holder and restores the folder's permissions before the files
        // are inspected.
        CoreDataStore::resetDefaultStoreForTesting();
        holder.reset();
        fs::permissions(documentsDirectory(), fs::perms::owner_all);
        if (condition.outcome == Outcome::Replaced) {
            const auto copies = damagedCopies();
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(readBytes(copies[0]), before) << "set aside byte for byte";
            EXPECT_EQ(learnerRowsIn(storePath()).first, 0) << "the live store is the seed";
        } else {
            if (condition.outcome != Outcome::OnFile) {
                // Every outcome other than OnFile and Replaced must leave the file's bytes exactly
                // as they were.
                EXPECT_EQ(readBytes(mainFile), before) << "never written";
            }
            // Write access is given back, since the read-only condition removed it, and then the
            // rows are counted.
            fs::permissions(mainFile, fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(learnerRowsIn(mainFile), std::make_pair(std::int64_t{1}, std::int64_t{1}));
        }
    }
}

// Five damaged launches leave only the last three copies. In oldest-first order, copies[i] holds
// launch i + 2, each with its own log beside it.
TEST_F(StoreConditionsTest, TheNewestThreeDamagedStoresAreKept)
{
    std::vector<std::string> contents;
    for (int launch = 0; launch < 5; ++launch) {
        SCOPED_TRACE(launch);
        CoreDataStore::resetDefaultStoreForTesting();
        contents.push_back("damaged store number " + std::to_string(launch) + std::string(4096, 'x'));
        writeBytes(storePath(), contents.back());
        // Each log carries its launch number, so the test can check that it went aside together
        // with its own store.
        writeBytes(fs::path(storePath().string() + "-wal"), "log " + std::to_string(launch));
        startStore();
        EXPECT_FALSE(CoreDataStore::defaultStore().isRunningInMemory());
    }
    const auto copies = damagedCopies();
    ASSERT_EQ(copies.size(), 3u);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(readBytes(copies[i]), contents[i + 2]) << copies[i];
        EXPECT_EQ(readBytes(copies[i].string() + "-wal"), "log " + std::to_string(i + 2)) << "its log beside it";
    }
}

// A store newer than the build reports that migration is needed, but migrate fails with an error
// mentioning "newer". A refresh then falls back to memory, and after closing the file is unchanged
// and no damaged copy exists.
TEST_F(StoreConditionsTest, ANewerStoreIsNeverMigratedAndARefreshLeavesItAlone)
{
    buildLearnersStore();
    execute(storePath(), "PRAGMA user_version = 999");
    const std::string before = readBytes(storePath());
    CoreDataStore& store = CoreDataStore::defaultStore();
    ASSERT_TRUE(store.isMigrationNeeded());
    std::string error;
    EXPECT_FALSE(store.migrate(&error));
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
    CoreDataStore::mainQueueContext();
    store.refreshPersistenceStore(false);
    EXPECT_TRUE(store.isRunningInMemory());
    CoreDataStore::resetDefaultStoreForTesting();
    EXPECT_EQ(readBytes(storePath()), before);
    EXPECT_TRUE(damagedCopies().empty());
}

} // namespace
} // namespace quorvane
