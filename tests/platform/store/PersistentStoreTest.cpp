/*
 * Tests for PersistentStore and the pieces it is built on, run against one store path in the test
 * documents folder. The fixture's `open` always uses the version-1 test model in WAL mode, so each
 * test sees that schema unless it builds a file another way. The tests cover a freshly created
 * file, the non-unique `entityId` index, files that must be refused, in-memory copies that leave
 * the file alone, migrations stepped by StoreMigrator, and QueryCompiler binding values as
 * parameters.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "StoreTestModel.h"
#include "platform/store/KeyPath.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/QueryCompiler.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreMigrator.h"
#include "platform/store/StoreSchema.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

class PersistentStoreTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        path = documentsDirectory() / "store.sqlite";
    }

    // Every call uses the same path, the version-1 model and WAL mode; `error` may be null when
    // the caller does not check the message.
    std::shared_ptr<PersistentStore> open(std::string* error = nullptr)
    {
        return PersistentStore::open(path, storeTestModel(), PersistentStore::JournalMode::Wal, error);
    }

    std::string journalMode(PersistentStore& store)
    {
        SqliteStatement statement = store.database().prepare("PRAGMA journal_mode");
        statement.step();
        return statement.columnText(0).value_or("");
    }

    // Opened with trunc and binary, so the file holds exactly `bytes`; an empty string leaves a
    // zero-length file.
    void writeBytes(const std::string& bytes) { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }

    fs::path path;
};

// A new store's `user_version` matches the model version (1). The metadata is read after the store
// is closed, and reopening the existing file must succeed as well.
TEST_F(PersistentStoreTest, ANewFileGetsTheSchemaTheVersionAndTheLogJournal)
{
    {
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_EQ(journalMode(*store), "wal");
        EXPECT_EQ(store->database().userVersion(), 1);
    }
    auto metadata = PersistentStore::metadataForStoreAt(path);
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->modelVersion, 1);
    EXPECT_TRUE(open());
}

// The query joins each index on Item with its columns and counts non-unique ones that cover
// `entityId`; exactly one must exist. Inserting two rows that both have entityId 7 then proves
// that no unique constraint is left.
TEST_F(PersistentStoreTest, EntityIdIsIndexedButMayRepeat)
{
    auto store = open();
    ASSERT_TRUE(store);
    SqliteStatement indexes = store->database().prepare(
        "SELECT count(*) FROM pragma_index_list('Item') AS list, pragma_index_info(list.name) AS info "
        "WHERE info.name = 'entityId' AND list.\"unique\" = 0");
    ASSERT_EQ(indexes.step(), SqliteStatement::StepResult::Row);
    EXPECT_EQ(indexes.columnInteger(0), 1);
    EXPECT_TRUE(store->database().execute("INSERT INTO \"Item\" (\"pk\", \"entityId\") VALUES (1, 7), (2, 7)"));
}

TEST_F(PersistentStoreTest, FilesThatAreNotAnIntactStoreOfTheModelAreRefused)
{
    std::string intact;
    {
        auto store = open();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->database().execute("INSERT INTO \"Owner\" (\"pk\", \"name\") VALUES (1, 'x')"));
        // Leaving WAL mode before the close puts every page in the main file, so the bytes read
        // next are a complete store with no log beside them.
        ASSERT_TRUE(store->database().execute("PRAGMA journal_mode = DELETE"));
    }
    {
        std::ifstream in(path, std::ios::binary);
        intact.assign(std::istreambuf_iterator<char>(in), {});
    }
    // With more than 4096 bytes, the "truncated" case still keeps over 2048 bytes, well past the
    // 100 bytes of "header only", so those two cases test different lengths.
    ASSERT_GT(intact.size(), 4096u);

    struct Case {
        const char* name;
        std::function<void()> damage;
    };
    const std::vector<Case> cases = {
        {"garbage", [&] { writeBytes(std::string(8192, '\x5a')); }},
        {"empty file", [&] { writeBytes(""); }},
        {"truncated", [&] { writeBytes(intact.substr(0, intact.size() / 2)); }},
        {"header only", [&] { writeBytes(intact.substr(0, 100)); }},
        {"other version",
         [&] {
             writeBytes(intact);
             // The bytes are intact, but `user_version` 2 no longer matches the version-1 model.
             SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadWrite)->setUserVersion(2);
         }},
        {"missing column",
         [&] {
             writeBytes(intact);
             SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadWrite)
                 ->execute("ALTER TABLE \"Owner\" DROP COLUMN \"score\"");
         }},
    };
    // The WAL and shm files are removed before each damage, so no log left by an earlier case can
    // supply pages and mask the damage.
    for (const Case& test : cases) {
        fs::remove(path.string() + "-wal");
        fs::remove(path.string() + "-shm");
        test.damage();
        std::string error;
        EXPECT_FALSE(open(&error)) << test.name;
        EXPECT_FALSE(error.empty()) << test.name;
    }
    writeBytes(std::string(8192, '\x5a'));
    // Garbage bytes and a file that does not exist both give no metadata.
    EXPECT_FALSE(PersistentStore::metadataForStoreAt(path));
    EXPECT_FALSE(PersistentStore::metadataForStoreAt(documentsDirectory() / "none.sqlite"));
}

TEST_F(PersistentStoreTest, AnInMemoryCopyLeavesTheFileAlone)
{
    {
        auto store = open();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->database().execute("INSERT INTO \"Owner\" (\"pk\", \"name\") VALUES (1, 'x')"));
    }
    auto copy = PersistentStore::openInMemoryCopy(path, storeTestModel(), nullptr);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isInMemory());
    // Rows deleted in the copy must not reach the file: reopening the file still counts 1 Owner.
    ASSERT_TRUE(copy->database().execute("DELETE FROM \"Owner\""));
    auto file = open();
    SqliteStatement count = file->database().prepare("SELECT count(*) FROM \"Owner\"");
    count.step();
    EXPECT_EQ(count.columnInteger(0), 1);

    EXPECT_TRUE(PersistentStore::openEmptyInMemory(storeTestModel()));
}

TEST_F(PersistentStoreTest, MigrationsStepOneVersionAtATimeEachInItsTransaction)
{
    ASSERT_TRUE(StoreSchema::createEmptyStore(path, *storeTestModel(1)));
    auto addColumn = [](const char* sql) {
        return [sql](SqliteDatabase& database, std::string* error) { return database.execute(sql, error); };
    };
    std::vector<double> progress;
    // The steps are listed out of order (2→3 before 1→2) and must still run from version 1 upward.
    // Two steps give progress of 0.5 after the first and 1.0 after the second. No step starts at
    // 0, so migrating from 0 is refused.
    const StoreMigrator migrator({{2, 3, addColumn("ALTER TABLE \"Owner\" ADD COLUMN \"third\" INTEGER")},
                                  {1, 2, addColumn("ALTER TABLE \"Owner\" ADD COLUMN \"second\" INTEGER")}},
                                 3);
    EXPECT_TRUE(migrator.canMigrateFrom(1));
    EXPECT_FALSE(migrator.canMigrateFrom(0));
    ASSERT_TRUE(migrator.migrateStoreAt(path, [&](double share) { progress.push_back(share); }));
    EXPECT_EQ(progress, (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(PersistentStore::metadataForStoreAt(path)->modelVersion, 3);

    // A failing step rolls back and leaves the version of the last good step.
    fs::remove(path);
    ASSERT_TRUE(StoreSchema::createEmptyStore(path, *storeTestModel(1)));
    const StoreMigrator failing({{1, 2, addColumn("ALTER TABLE \"Owner\" ADD COLUMN \"second\" INTEGER")},
                                 {2, 3,
                                  [](SqliteDatabase& database, std::string* error) {
                                      // This result is ignored so that the step has already
                                      // changed the schema when its next statement fails. Because
                                      // the `third` column is missing afterwards, the change must
                                      // have been rolled back.
                                      database.execute("ALTER TABLE \"Owner\" ADD COLUMN \"third\" INTEGER");
                                      return database.execute("SELECT * FROM \"Nowhere\"", error);
                                  }}},
                                3);
    std::string error;
    EXPECT_FALSE(failing.migrateStoreAt(path, {}, &error));
    EXPECT_FALSE(error.empty());
    auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadOnly);
    // Step 1→2 committed on its own, so the version stays at 2 after 2→3 fails.
    EXPECT_EQ(database->userVersion(), 2);
    EXPECT_FALSE(database->execute("SELECT \"third\" FROM \"Owner\""));
    EXPECT_TRUE(database->execute("SELECT \"second\" FROM \"Owner\""));
}

TEST(QueryCompilerTest, ValuesAreBoundNeverWrittenIntoTheSql)
{
    const auto model = storeTestModel();
    QueryCompiler compiler(*model, *model->entity("Item"));
    // If this value were pasted into the SQL rather than bound, the statement would contain
    // "DROP".
    const std::string hostile = "x'); DROP TABLE \"Item\"; --";
    std::string error;
    const auto query = compiler.objectQuery(key("owner.name") == hostile && key("title").in({hostile, "b"})
                                                && key("owner.score") > 1.0,
                                            {SortDescriptor("owner.name")}, 3, &error);
    ASSERT_TRUE(query) << error;
    EXPECT_EQ(query->sql.find("DROP"), std::string::npos) << query->sql;
    // Five parameters: one for the name, two for the `in` list, one for the score and the limit 3
    // last, at index 4.
    ASSERT_EQ(query->parameters.size(), 5u);
    EXPECT_EQ(query->parameters[0].stringValue(), hostile);
    EXPECT_EQ(query->parameters[4].integerValue(), 3);
    // One join serves every key path through the same relationship; a
    // relationship every match must have is an inner join.
    EXPECT_EQ(query->sql.find(" JOIN ", query->sql.find(" JOIN ") + 1), std::string::npos) << query->sql;
    EXPECT_EQ(query->sql.find("LEFT JOIN"), std::string::npos) << query->sql;
    const auto sorted = QueryCompiler(*model, *model->entity("Item"))
                            .objectQuery(key("owner.name") != "x", {SortDescriptor("owner.score")}, 0, &error);
    ASSERT_TRUE(sorted) << error;
    // With a `!=` filter and a sort on an owner key, an Item need not have an owner, so the join
    // must be a LEFT JOIN.
    EXPECT_NE(sorted->sql.find("LEFT JOIN"), std::string::npos) << "rows without an owner stay: " << sorted->sql;
}

} // namespace
} // namespace quorvane
