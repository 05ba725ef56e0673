// Which learner a removal is of, and whether a store may go without what its
// copy holds: decided by who each learner is (her identity), never by the
// letters of her login or by the moment of a removal alone. Each row is a
// store and its copy as a family, a sibling app, a clock standing still or
// an earlier game leaves them, written as another program would write them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/model/LearnerIdentity.h"
#include "data/model/LearnerRemovals.h"
#include "data/model/LearnerTally.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"
#include "support/StoreTestFixture.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<SqliteDatabase> openFile(const fs::path& path)
{
    std::string error;
    auto database = SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadWrite, &error);
    EXPECT_TRUE(database) << error;
    return database;
}

void run(const fs::path& path, const std::string& sql)
{
    std::string error;
    auto database = openFile(path);
    ASSERT_TRUE(database && database->execute(sql, &error)) << error << "\n" << sql;
}

// A learner made by the game (the store gives her an identity; the row's
// is set to a known one) with `answers` answers of one play.
std::string madeWith(int row, const std::string& login, const std::string& identity, int answers)
{
    const std::string key = std::to_string(row);
    std::string sql = "INSERT INTO Student (pk, entityId, login) VALUES (" + key + ", " + key + ", '" + login + "');";
    if (!identity.empty()) {
        sql += "UPDATE LearnerIdentity SET identity = '" + identity + "' WHERE student = " + key + ";";
    }
    sql += "INSERT INTO GamePlay (pk, entityId, student, startDate) VALUES (" + key + ", " + key + ", " + key + ", "
        + key + "000);INSERT INTO GamePlaySkill (pk, entityId, gamePlay) VALUES (" + key + ", " + key + ", " + key
        + ");";
    for (int i = 0; i < answers; ++i) {
        const std::string answer = std::to_string(row * 100 + i);
        sql += "INSERT INTO GameLog (pk, entityId, gamePlaySkill, student, equation, result) VALUES (" + answer + ", "
            + answer + ", " + key + ", " + key + ", '" + login + " " + std::to_string(i) + "', 1);";
    }
    return sql;
}

// Her rows deleted, as the game deletes them (her identity goes with her row).
std::string deleted(int row)
{
    const std::string key = std::to_string(row);
    return "DELETE FROM GameLog WHERE student = " + key + ";DELETE FROM GamePlaySkill WHERE gamePlay = " + key
        + ";DELETE FROM GamePlay WHERE pk = " + key + ";DELETE FROM Student WHERE pk = " + key + ";";
}

// A parent's removal as the game records it.
std::string removal(const std::string& login, int moment, const std::string& identity)
{
    return "INSERT INTO LearnerRemoval (login, removedAt, learner, listed) VALUES ('" + login + "', "
        + std::to_string(moment) + ", " + (identity.empty() ? "NULL" : "'" + identity + "'") + ", 1);";
}

// The table of an earlier game: a record per login.
constexpr const char* kEarlierTable =
    "DROP TABLE IF EXISTS LearnerRemoval; CREATE TABLE LearnerRemoval (login TEXT PRIMARY KEY NOT NULL, "
    "removedAt INTEGER NOT NULL);";
constexpr const char* kNoIdentities =
    "DROP TRIGGER LearnerIdentityGiven; DROP TRIGGER LearnerIdentityTaken; DROP TABLE LearnerIdentity;";

class LearnerRemovalsTest : public StoreTestFixture {
protected:
    fs::path copyPath() const { return storePath().string() + ".last-good"; }

    // The store and its copy, both from one file: kida with two answers,
    // identities given and removals recorded as the game does now.
    void buildPair(const std::string& both, const std::string& store, const std::string& copy) const
    {
        buildStore(storePath());
        {
            std::string error;
            auto database = openFile(storePath());
            ASSERT_TRUE(database && LearnerIdentity::install(*database, &error)
                        && LearnerRemovals::record(*database, {"nobody"}, &error))
                << error;
        }
        run(storePath(), "DELETE FROM LearnerRemoval;" + madeWith(1, "kida", "a1", 2) + both);
        fs::copy_file(storePath(), copyPath());
        if (!store.empty()) {
            run(storePath(), store);
        }
        if (!copy.empty()) {
            run(copyPath(), copy);
        }
    }
};

TEST_F(LearnerRemovalsTest, ARemovalIsOfTheLearnerRemovedNotOfHerLogin)
{
    struct Case {
        const char* name;
        std::string both;
        std::string store;
        std::string copy;
        // Learners by identity: removed since the copy, and undone by a store
        // from before a removal the copy records.
        std::set<std::string> since;
        std::set<std::string> undone;
        // What the store lacks of the copy that no parent removed, by
        // identity.
        std::set<std::string> missing;
    };
    const std::vector<Case> cases = {
        {"a removal since the copy",
         madeWith(2, "kidb", "b1", 2),
         deleted(2) + removal("kidb", 5, "b1"),
         "",
         {"b1"},
         {},
         {}},
        {"no removal: a learner gone from the store is missing",
         madeWith(2, "kidb", "b1", 2),
         deleted(2),
         "",
         {},
         {},
         {"b1"}},
        // The old habit: a record counted only while its login was not in
        // the store again, so her answers were missed and put back.
        {"the login made again after a removal, with answers of her own",
         madeWith(2, "kidb", "b1", 2),
         deleted(2) + removal("kidb", 5, "b1") + madeWith(3, "kidb", "b2", 3),
         "",
         {"b1"},
         {},
         {}},
        {"the login made again in other letters",
         madeWith(2, "Kidb", "b1", 2),
         deleted(2) + removal("Kidb", 5, "b1") + madeWith(3, "kidb", "b2", 3),
         "",
         {"b1"},
         {},
         {}},
        // A clock standing still gives both records one moment.
        {"two removals of one login in one moment",
         madeWith(2, "kidb", "b1", 2) + deleted(2) + removal("kidb", 5, "b1") + madeWith(3, "kidb", "b2", 3),
         deleted(3) + removal("kidb", 5, "b2"),
         "",
         {"b2"},
         {},
         {}},
        {"the new learner of the login gone without a parent",
         madeWith(2, "kidb", "b1", 2) + deleted(2) + removal("kidb", 5, "b1") + madeWith(3, "kidb", "b2", 3),
         deleted(3),
         "",
         {},
         {},
         {"b2"}},
        {"a store from before a removal the copy records",
         madeWith(2, "kidb", "b1", 2),
         "",
         deleted(2) + removal("kidb", 5, "b1"),
         {},
         {"b1"},
         {}},
        {"a store holding another learner of a login the copy removed",
         madeWith(2, "kidb", "b1", 2),
         deleted(2) + madeWith(3, "kidb", "b2", 0),
         deleted(2) + removal("kidb", 5, "b1"),
         {},
         {},
         {}},
        // An earlier game knew learners by login alone, and so do its files.
        {"an earlier game's removal in both files",
         std::string(kNoIdentities) + kEarlierTable,
         madeWith(2, "kidb", "", 2) + deleted(2) + "INSERT INTO LearnerRemoval VALUES ('kidb', 5);",
         madeWith(2, "kidb", "", 2) + deleted(2) + "INSERT INTO LearnerRemoval VALUES ('kidb', 5);",
         {},
         {},
         {}},
        {"an earlier game's copy, her removal since",
         std::string(kNoIdentities) + "DROP TABLE LearnerRemoval;" + madeWith(2, "kidb", "", 2),
         deleted(2)
             + "CREATE TABLE LearnerRemoval (login TEXT NOT NULL, removedAt INTEGER NOT NULL, learner TEXT, "
               "listed INTEGER NOT NULL DEFAULT 1);"
             + removal("kidb", 5, ""),
         "",
         {"login:kidb"},
         {},
         {}},
        {"an earlier game's store from before a removal the copy records",
         std::string(kNoIdentities) + kEarlierTable + madeWith(2, "kidb", "", 2),
         "",
         deleted(2) + "INSERT INTO LearnerRemoval VALUES ('kidb', 5);",
         {},
         {"login:kidb"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& file : {storePath(), copyPath()}) {
            fs::remove(file);
        }
        buildPair(c.both, c.store, c.copy);
        auto store = openFile(storePath());
        ASSERT_TRUE(store);
        std::string error;
        const auto since = LearnerRemovals::since(*store, copyPath(), &error);
        const auto undone = LearnerRemovals::undoneIn(*store, copyPath(), &error);
        ASSERT_TRUE(since && undone) << error;
        const auto missing = LearnerTally::missingFrom(*store, copyPath(), *since, &error);
        ASSERT_TRUE(missing) << error;
        const auto keys = [](const auto& map) {
            std::set<std::string> found;
            for (const auto& entry : map) {
                found.insert(entry.first);
            }
            return found;
        };
        EXPECT_EQ(keys(*since), c.since);
        EXPECT_EQ(keys(*undone), c.undone);
        EXPECT_EQ(keys(*missing), c.missing);
    }
}

// An earlier game's table holds a record per login; brought to a record per
// learner, it keeps every record and what each means, and takes a second
// removal of the same login at the same moment.
TEST_F(LearnerRemovalsTest, AnEarlierGamesRecordsAreKeptWhenTheTableIsUpgraded)
{
    buildStore(storePath());
    run(storePath(), std::string(kEarlierTable) + "INSERT INTO LearnerRemoval VALUES ('kidb', 5), ('mia', 7);");
    fs::copy_file(storePath(), copyPath());
    auto store = openFile(storePath());
    ASSERT_TRUE(store);
    std::string error;
    ASSERT_TRUE(LearnerRemovals::upgrade(*store, &error)) << error;
    ASSERT_TRUE(LearnerRemovals::upgrade(*store, &error)) << "a second time, nothing to do: " << error;
    ASSERT_TRUE(store->execute(removal("kidb", 5, "b2"), &error)) << error;

    const auto since = LearnerRemovals::since(*store, copyPath(), &error);
    ASSERT_TRUE(since) << error;
    EXPECT_EQ(*since, (LearnerIdentity::Learners{{"b2", "kidb"}})) << "the earlier records are the copy's too";
    const auto unlisted = LearnerRemovals::unlisted(*store, &error);
    ASSERT_TRUE(unlisted) << error;
    EXPECT_TRUE(unlisted->empty()) << "an earlier game's removals were told to the list by it";
}

// A removal is whole once the shared list says it: until the store notes
// that, every start tells the list again.
TEST_F(LearnerRemovalsTest, ARemovalStaysUnlistedUntilTheListSaysIt)
{
    buildStore(storePath());
    auto store = openFile(storePath());
    ASSERT_TRUE(store);
    std::string error;
    ASSERT_TRUE(LearnerIdentity::install(*store, &error)) << error;
    ASSERT_TRUE(LearnerRemovals::record(*store, {"mia"}, &error)) << error;
    ASSERT_TRUE(store->execute("INSERT INTO LearnerRemoval (login, removedAt, learner, listed) VALUES ('kidb', 5, "
                               "'b1', 0), ('kidb', 6, 'b2', 0), ('leo', 7, 'c1', 0);",
                               &error))
        << error;
    EXPECT_EQ(LearnerRemovals::unlisted(*store, &error), (std::set<std::string>{"kidb", "leo"}));
    ASSERT_TRUE(LearnerRemovals::markListed(*store, {"kidb"}, &error)) << error;
    EXPECT_EQ(LearnerRemovals::unlisted(*store, &error), (std::set<std::string>{"leo"}));
}

} // namespace
} // namespace quorvane
