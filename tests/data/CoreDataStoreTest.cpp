/*
 * Exercises the default store's start-up against a seed built by the fixture: copying the seed on
 * a first start and keeping the learner's data afterwards, copying sidecar files, replacing
 * damaged stores with one alert, and running in memory when the store path is a folder or the seed
 * is unreadable. It also covers which learner the settings keep, migration of a version 5 store,
 * failure on an unknown version, and the registered context after a refresh. The store and the
 * alert center are shared singletons. Looping tests therefore reset them, and sometimes the
 * documents folder, before each case, so that alert counts and store state belong to that case
 * alone.
 */
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "data/model/GamePlayEquation.h"
#include "data/model/Scene.h"
#include "data/model/Student.h"
#include "data/settings/Session.h"
#include "platform/foundation/UserDefaults.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Adds raw byte reading and writing, alert inspection and learner insertion on top of the
// fixture's seed and store helpers.
class CoreDataStoreTest : public StoreTestFixture {
protected:
    // A seed holding one scene, so a test can tell the seed's data apart.
    void buildSeedWithScene()
    {
        // The single scene with entity id 1 marks the seed's data: a `Scene::findAll()` size of 1
        // shows the seed was copied or loaded, and an empty result shows it was not.
        buildSeed([](const auto& context) {
            auto scene = Scene::createManagedObjectInContext(context);
            scene->setEntityId(1);
            scene->setName("intro");
            scene->setSequence(1);
        });
    }

    static void writeBytes(const fs::path& path, const std::string& bytes)
    {
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before the next line runs. With `trunc`, an empty string leaves a zero-length file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    static std::string readBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file as raw bytes; a missing file gives a failed stream and so an empty
        // string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Returned by value, so each call takes a fresh snapshot of the pending alerts.
    static std::vector<AlertCenter::Alert> alerts() { return AlertCenter::defaultCenter().pendingAlerts(); }

    // An `ASSERT_TRUE` failure inside this void helper returns from the helper only; the calling
    // test goes on running.
    static void addStudent(std::int32_t entityId, const std::string& login)
    {
        auto context = CoreDataStore::mainQueueContext();
        auto student = Student::createManagedObjectInContext(context);
        student->setEntityId(entityId);
        student->setLogin(login);
        ASSERT_TRUE(context->save());
    }
};

TEST_F(CoreDataStoreTest, TheFirstStartCopiesTheSeedLaterStartsKeepTheLearnersData)
{
    buildSeedWithScene();
    auto context = startStore();
    ASSERT_TRUE(fs::exists(storePath()));
    EXPECT_EQ(Scene::findAll().size(), 1u);
    addStudent(1, "maya");

    restartStore();
    EXPECT_TRUE(Student::findByLogin("maya"));
    EXPECT_TRUE(alerts().empty());
    EXPECT_FALSE(CoreDataStore::defaultStore().isRunningInMemory());
}

TEST_F(CoreDataStoreTest, SidecarFilesAreCopiedOnlyWhenTheSeedHasThem)
{
    buildSeedWithScene();
    // Index 0 is the store file, index 1 receives the seed's "-shm" bytes and index 2 its "-wal"
    // bytes, as the checks at the end show.
    const auto locations = CoreDataStore::defaultStore().persistentStoreURL();
    ASSERT_EQ(locations.size(), 3u);
    EXPECT_EQ(locations[0], storePath());
    // A log left from an earlier store would be replayed into the new copy.
    writeBytes(locations[2], "stale log");
    // No store exists yet, so the seed is copied even without forcing. The seed has no sidecars,
    // so the stale log at index 2 must be gone afterwards.
    CoreDataStore::defaultStore().bootstrapPersistantStoreIfRequired(false);
    EXPECT_TRUE(fs::exists(locations[0]));
    EXPECT_FALSE(fs::exists(locations[1]));
    EXPECT_FALSE(fs::exists(locations[2]));

    writeBytes(fs::path(seedPath().string() + "-shm"), "shared memory");
    writeBytes(fs::path(seedPath().string() + "-wal"), "log");
    CoreDataStore::defaultStore().bootstrapPersistantStoreIfRequired(false);
    EXPECT_FALSE(fs::exists(locations[1])) << "a store is there already, so nothing is copied";
    // Forcing copies the seed again, this time with both of its sidecar files.
    CoreDataStore::defaultStore().bootstrapPersistantStoreIfRequired(true);
    EXPECT_EQ(readBytes(locations[1]), "shared memory");
    EXPECT_EQ(readBytes(locations[2]), "log");
}

TEST_F(CoreDataStoreTest, ADamagedStoreIsReplacedByTheSeedOnceWithAnApology)
{
    buildSeedWithScene();
    std::string seed = readBytes(seedPath());
    const std::vector<std::pair<const char*, std::string>> damages = {
        {"garbage", std::string(16384, '\x7f')},
        {"truncated", seed.substr(0, seed.size() / 2)},
        {"empty", ""},
    };
    // The three damages are bytes of 0x7f, half the seed's bytes and an empty file; each must lead
    // to the same single alert.
    for (const auto& [name, bytes] : damages) {
        // Resetting the store and the alert center per case keeps one case's alert from being
        // counted in the next.
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        writeBytes(storePath(), bytes);
        startStore();

        ASSERT_EQ(alerts().size(), 1u) << name;
        EXPECT_EQ(alerts()[0].title, "Oops!");
        // Damage is not an upgrade: the person is told what happened, that
        // no earlier copy could be put back, and where the file was kept.
        const auto kept = fs::path(storePath().string() + ".damaged-").filename().string();
        // `rfind(text, 0) == 0` is a starts-with check: a match is only searched for at position
        // 0. The message must open with the three texts, separated by blank lines, followed by the
        // kept file's name prefix; anything after that prefix is not checked.
        EXPECT_EQ(alerts()[0].message.rfind(std::string(CoreDataStore::kDamagedAlertOpening) + "\n\n"
                                                + CoreDataStore::kNotRestoredAlertText + "\n\n"
                                                + CoreDataStore::kKeptCopyAlertText + kept,
                                            0),
                  0u)
            << alerts()[0].message;
        EXPECT_EQ(alerts()[0].buttons, std::vector<std::string>{"OK"});
        EXPECT_FALSE(CoreDataStore::defaultStore().isRunningInMemory()) << name;
        EXPECT_EQ(Scene::findAll().size(), 1u) << name;
        addStudent(1, "maya");
        // After the replaced store is reopened, no second alert is raised and the student saved
        // before the restart is still there.
        restartStore();
        EXPECT_TRUE(Student::findByLogin("maya")) << name;
        EXPECT_EQ(alerts().size(), 1u) << name;
    }
}

TEST_F(CoreDataStoreTest, AFolderWhereTheStoreBelongsIsLeftAloneAndTheGameRunsOnTheSeedInMemory)
{
    buildSeedWithScene();
    // A folder where the store file belongs can be neither opened nor replaced.
    fs::create_directories(storePath());
    writeBytes(storePath() / "keep", "x");
    auto context = startStore();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].title, CoreDataStore::kInMemoryAlertTitle);
    EXPECT_EQ(alerts()[0].message, CoreDataStore::kNotAFileMessage);
    EXPECT_TRUE(CoreDataStore::defaultStore().isRunningInMemory());
    EXPECT_EQ(Scene::findAll().size(), 1u);
    addStudent(1, "maya");
    EXPECT_TRUE(Student::findByLogin("maya"));

    // The version migrations asking for a refresh of such a store: nothing
    // of the file is lost, so no second word; the folder untouched, and the
    // game still runs.
    CoreDataStore::defaultStore().refreshPersistenceStore(false);
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_EQ(Scene::findAll().size(), 1u);
    EXPECT_EQ(readBytes(storePath() / "keep"), "x");
}

// A seed standing in for the folder's store holds none of the folder's
// learners: the learner played on it is the session's for the launch, and
// the settings keep the folder's learner for the launches after.
TEST_F(CoreDataStoreTest, OnlyTheFoldersOwnStoreChangesTheLearnerTheSettingsKeep)
{
    buildSeedWithScene();
    struct Case {
        const char* title;
        std::function<void()> harm;
        bool own;
    };
    const Case cases[] = {
        {"the first start", [] {}, true},
        {"the store kept", [this] { buildStore(storePath()); }, true},
        {"a folder at the store's name", [this] { fs::create_directories(storePath()); }, false},
        {"the store and its last good copy emptied",
         [this] {
             writeBytes(storePath(), "");
             writeBytes(CoreDataStore::defaultStore().lastGoodCopyPath(), "");
         },
         false},
    };
    Session& session = Session::getSharedInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CoreDataStore::resetDefaultStoreForTesting();
        fs::remove_all(documentsDirectory());
        fs::create_directories(documentsDirectory());
        // Defaults are reset, then maya's session is begun before the harm, so the settings hold
        // her login when the store starts.
        UserDefaults::resetStandardForTesting();
        session.beginSessionFor(Session::Learner{1, "maya", "Maya", "Maya"});
        c.harm();
        startStore();
        EXPECT_EQ(CoreDataStore::defaultStore().isFolderOwnStore(), c.own);
        // A stand-in may not hold the settings' learner: nobody plays yet.
        EXPECT_EQ(session.isStudentLoggedIn(), c.own);

        // A new session always sets the session's login and id. The settings' login key is
        // rewritten only when the folder's own store is open; otherwise "maya" stays.
        session.beginSessionFor(Session::Learner{1, "learner", "learner", std::nullopt});
        EXPECT_EQ(session.getLoggedInStudentLogin(), "learner");
        EXPECT_EQ(session.getLoggedInStudentId(), 1);
        EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(Session::StudentLoginKey),
                  c.own ? "learner" : "maya");
        session.terminateSession();
        EXPECT_FALSE(session.isStudentLoggedIn());
        EXPECT_EQ(UserDefaults::standardUserDefaults().hasKey(Session::StudentLoginKey), !c.own);
    }
}

TEST_F(CoreDataStoreTest, WithAnUnreadableSeedTooTheGameRunsOnAnEmptyStore)
{
    // Both the seed and the store are unreadable, so the store ends up empty in memory.
    writeBytes(seedPath(), "not a database");
    writeBytes(storePath(), "not a database either");
    startStore();
    // Nothing can be refreshed from such a seed: no apology for a refresh
    // that cannot happen, only the word that nothing is saved, and the
    // store file is left as it was.
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].title, CoreDataStore::kInMemoryAlertTitle);
    EXPECT_EQ(readBytes(storePath()), "not a database either");
    EXPECT_TRUE(CoreDataStore::defaultStore().isRunningInMemory());
    EXPECT_TRUE(Scene::findAll().empty());
    addStudent(1, "maya");
    // The in-memory store still numbers records: once id 1 is saved, the next id is 2.
    EXPECT_EQ(Student::nextEntityId(), 2);
}

TEST_F(CoreDataStoreTest, AVersion5StoreIsMigratedWithIsCorrectDerived)
{
    buildSeedWithScene();
    struct Row {
        std::optional<std::string> answer;
        std::optional<std::string> desiredAnswer;
        bool expected;
    };
    // `isCorrect` must come out true only when both strings are present and byte-equal. "12"
    // against "12.0", "abc" against "ABC" and any missing side all give false, while "Zoë" against
    // itself gives true.
    const std::vector<Row> rows = {
        {"12", "12", true},         {"12", "12.0", false}, {std::nullopt, "12", false},
        {"7", std::nullopt, false}, {"Zoë", "Zoë", true},  {"abc", "ABC", false},
    };
    buildStore(
        storePath(),
        [&rows](const auto& context) {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                auto equation = GamePlayEquation::createManagedObjectInContext(context);
                equation->setEntityId(static_cast<std::int32_t>(i + 1));
                equation->setAnswer(rows[i].answer);
                equation->setDesiredAnswer(rows[i].desiredAnswer);
                equation->setEquation("x");
            }
        },
        5);

    CoreDataStore& store = CoreDataStore::defaultStore();
    store.bootstrapPersistantStoreIfRequired(false);
    ASSERT_TRUE(store.isMigrationNeeded());
    ASSERT_TRUE(store.migrate());
    EXPECT_FALSE(store.isMigrationNeeded());
    auto context = CoreDataStore::mainQueueContext();
    EXPECT_TRUE(alerts().empty());
    // After migration the database must be in write-ahead log mode.
    SqliteStatement mode = store.persistentStoreCoordinator(false)->database().prepare("PRAGMA journal_mode");
    mode.step();
    EXPECT_EQ(mode.columnText(0), "wal");

    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto equation = GamePlayEquation::findByEntityId(static_cast<std::int32_t>(i + 1));
        ASSERT_TRUE(equation);
        EXPECT_EQ(equation->isCorrect(), rows[i].expected) << i;
        EXPECT_EQ(equation->answer(), rows[i].answer) << i;
        EXPECT_EQ(equation->equation(), "x") << i;
    }
    EXPECT_TRUE(Scene::findAll().empty()) << "the learner's store stays; the seed is not copied";
}

TEST_F(CoreDataStoreTest, AStoreOfAnUnknownVersionFailsToMigrateAndIsReplaced)
{
    buildSeedWithScene();
    buildStore(storePath());
    // Version 4 has no migration path, so `migrate` fails and the next context replaces the store
    // with the seed.
    SqliteDatabase::open(storePath(), SqliteDatabase::OpenMode::ReadWrite)->setUserVersion(4);

    CoreDataStore& store = CoreDataStore::defaultStore();
    ASSERT_TRUE(store.isMigrationNeeded());
    EXPECT_FALSE(store.migrate());
    CoreDataStore::mainQueueContext();
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_EQ(Scene::findAll().size(), 1u);
    // The replaced store's metadata reports the current model version, not the version 4 that was
    // set.
    EXPECT_EQ(PersistentStore::metadataForStoreAt(storePath())->modelVersion, QuorvaneModel::kCurrentVersion);
}

TEST_F(CoreDataStoreTest, TheRegisteredContextIsTheMainQueueContextAndAResetReplacesIt)
{
    buildSeedWithScene();
    auto first = startStore();
    EXPECT_EQ(ManagedObjectContext::defaultContext(), first);
    auto scene = Scene::findAll().front();

    CoreDataStore::defaultStore().refreshPersistenceStore(false);
    EXPECT_EQ(ManagedObjectContext::defaultContext(), nullptr);
    auto second = CoreDataStore::mainQueueContext();
    EXPECT_NE(second, first);
    EXPECT_EQ(ManagedObjectContext::defaultContext(), second);
    EXPECT_EQ(scene->managedObjectContext(), nullptr) << "records of the old context are cut off";
    EXPECT_EQ(Scene::findAll().size(), 1u);
}

} // namespace
} // namespace quorvane
