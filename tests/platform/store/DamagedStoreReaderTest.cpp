// What can still be read of a store file harmed in the ways a machine harms
// files: cut short (its schema with it), its header overwritten, its first
// page lost, or replaced by noise. The rows found are the rows that are
// really there, and noise never yields any.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/DamagedStoreReader.h"
#include "platform/store/SqliteDatabase.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

constexpr int kPeople = 40;

class DamagedStoreReaderTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        intact = documentsDirectory() / "intact.sqlite";
        std::string error;
        auto database = SqliteDatabase::open(intact, SqliteDatabase::OpenMode::ReadWriteCreate, &error);
        ASSERT_TRUE(database) << error;
        // The people first, as the game's learners are; then enough other
        // tables that the schema spans pages far along the file.
        std::string sql = "CREATE TABLE person (pk INTEGER PRIMARY KEY, login TEXT, candies INTEGER);";
        for (int i = 0; i < 80; ++i) {
            const std::string table = "other" + std::to_string(i);
            sql += "CREATE TABLE " + table + " (pk INTEGER PRIMARY KEY, a TEXT, b INTEGER, c REAL);CREATE INDEX "
                + table + "_b ON " + table + " (b);";
        }
        sql += "BEGIN;";
        for (int i = 0; i < kPeople; ++i) {
            sql += "INSERT INTO person (login, candies) VALUES ('learner-" + std::to_string(i) + "', "
                + std::to_string(i) + ");";
        }
        ASSERT_TRUE(database->execute(sql + "COMMIT;", &error)) << error;
    }

    static std::string bytesOf(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path intact;
};

TEST_F(DamagedStoreReaderTest, TheRowsStillThereAreFoundAndNoiseHoldsNone)
{
    const auto layout = DamagedStoreReader::layoutOf(intact, {"person", "login"});
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->types, "ITI");
    EXPECT_EQ(layout->valueColumn, 1u);

    struct Case {
        const char* name;
        // Makes the harmed file from the intact one's bytes.
        std::function<std::string(std::string)> harm;
        // What SQLite reads: nothing at all, or the people table's rows.
        bool schemaReads;
        std::int64_t rowsBySqlite;
        // What the pages read from the people's root as the intact file
        // places it, and the logins found as whole values of records.
        std::int64_t rowsByPages;
        bool loginsFound;
    };
    const std::vector<Case> cases = {
        {"intact", [](std::string bytes) { return bytes; }, true, kPeople, kPeople, true},
        // SQLite reads nothing of it; the header rebuilt in memory, all.
        {"its header overwritten",
         [](std::string bytes) {
             bytes.replace(0, 100, std::string(100, 'x'));
             return bytes;
         },
         true, kPeople, kPeople, true},
        // The schema's later pages are gone, and with them the people's
        // entry: only their own page, which is still there, tells.
        {"cut to its first pages",
         [](std::string bytes) {
             bytes.resize(6 * 4096);
             return bytes;
         },
         false, 0, kPeople, true},
        {"its first page lost",
         [](std::string bytes) {
             bytes.replace(0, 4096, std::string(4096, '\0'));
             return bytes;
         },
         false, 0, kPeople, true},
        {"noise",
         [](std::string bytes) {
             std::mt19937 random(7);
             for (char& byte : bytes) {
                 byte = static_cast<char>(random() & 0xff);
             }
             return bytes;
         },
         false, 0, 0, false},
    };
    const std::string original = bytesOf(intact);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path harmed = documentsDirectory() / "harmed.sqlite";
        std::ofstream(harmed, std::ios::binary | std::ios::trunc) << c.harm(original);

        const auto read = DamagedStoreReader::rowsOf(harmed, {{"person", "login"}, {"missing", ""}});
        std::int64_t rows = 0;
        if (read && !read->empty() && read->front().present) {
            rows = read->front().rows;
            EXPECT_EQ(read->front().values.size(), static_cast<std::size_t>(rows));
            EXPECT_FALSE((*read)[1].present);
        }
        EXPECT_EQ(rows, c.rowsBySqlite);
        EXPECT_EQ(rows > 0, c.schemaReads);

        const auto byPages = DamagedStoreReader::rowsByPages(harmed, *layout);
        EXPECT_EQ(byPages.rows, c.rowsByPages);
        if (c.rowsByPages > 0) {
            EXPECT_EQ(byPages.values.front(), "learner-0");
        }
        // Another table's layout read at the people's page finds nothing.
        DamagedStoreReader::Layout other = *layout;
        other.types = "ITIR";
        EXPECT_EQ(DamagedStoreReader::rowsByPages(harmed, other).rows, 0);

        const auto found = DamagedStoreReader::textsInRecords(harmed, {"learner-3", "learner-39", "nobody"});
        const std::set<std::string> logins = {"learner-3", "learner-39"};
        EXPECT_EQ(found, c.loginsFound ? logins : std::set<std::string>());
        EXPECT_EQ(bytesOf(harmed), c.harm(original)) << "reading writes nothing";
    }
}

// Hostile bytes anywhere: the page reader stays within the pages and never
// counts more rows than there are.
TEST_F(DamagedStoreReaderTest, BytesOverwrittenAnywhereAreReadWithinBounds)
{
    const auto layout = DamagedStoreReader::layoutOf(intact, {"person", "login"});
    ASSERT_TRUE(layout);
    const std::string original = bytesOf(intact);
    const fs::path harmed = documentsDirectory() / "harmed.sqlite";
    std::mt19937 random(3);
    for (int round = 0; round < 200; ++round) {
        std::string bytes = original;
        // A run of noise over the first pages, where the schema and the
        // people lie, the cell pointers and record headers among them.
        const std::size_t at = random() % (3 * 4096);
        const std::size_t length = 1 + random() % 64;
        for (std::size_t i = at; i < std::min(bytes.size(), at + length); ++i) {
            bytes[i] = static_cast<char>(random() & 0xff);
        }
        bytes.resize(bytes.size() - random() % (bytes.size() / 2));
        std::ofstream(harmed, std::ios::binary | std::ios::trunc) << bytes;
        SCOPED_TRACE(round);
        if (const auto read = DamagedStoreReader::rowsOf(harmed, {{"person", "login"}})) {
            EXPECT_LE(read->front().rows, kPeople);
        }
        EXPECT_LE(DamagedStoreReader::rowsByPages(harmed, *layout).rows, kPeople);
        EXPECT_LE(DamagedStoreReader::textsInRecords(harmed, {"learner-1", "learner-2"}).size(), 2u);
    }
}

// What was played last may be only in the log beside a copy.
TEST_F(DamagedStoreReaderTest, TheLearnersInALogAreFoundInItsFrames)
{
    std::string error;
    auto database = SqliteDatabase::open(intact, SqliteDatabase::OpenMode::ReadWrite, &error);
    ASSERT_TRUE(database) << error;
    ASSERT_TRUE(database->execute("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; INSERT INTO person "
                                  "(login, candies) VALUES ('late-learner', 1)",
                                  &error))
        << error;
    const fs::path log = documentsDirectory() / "copy.sqlite-wal";
    std::ofstream(log, std::ios::binary) << bytesOf(intact.string() + "-wal");
    EXPECT_EQ(DamagedStoreReader::textsInRecords(log, {"late-learner", "learner-1"}),
              (std::set<std::string>{"late-learner", "learner-1"}))
        << "the frame of the people's page holds them all";
    EXPECT_TRUE(DamagedStoreReader::textsInRecords(intact, {"late-learner"}).empty()) << "not yet in the file";
}

} // namespace
} // namespace quorvane
