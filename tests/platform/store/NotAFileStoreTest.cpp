// A store whose own name, or a name SQLite or a copy uses beside it, holds
// something that is not a file: a link to a file outside the folder, or a
// FIFO nobody writes to. Nothing may be written through the link, nothing
// may wait on the FIFO, and a store that can be read still shows its rows.
#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "StoreTestModel.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreFileCopy.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

std::string storeFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

enum class StoreItem { Link, Fifo };

class NotAFileStoreTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        path = documentsDirectory() / "store.sqlite";
        {
            auto store = PersistentStore::open(path, storeTestModel(), PersistentStore::JournalMode::Wal);
            ASSERT_TRUE(store);
            ASSERT_TRUE(store->database().execute("INSERT INTO \"Owner\" (\"pk\", \"name\") VALUES (1, 'kept')"));
        }
        outside = environment().rootDirectory() / "someone-elses.sqlite";
        std::ofstream(outside) << "not the game's\n";
        fs::last_write_time(outside, fs::last_write_time(outside) - std::chrono::hours(1));
        outsideWritten = fs::last_write_time(outside);
    }

    void place(const fs::path& at, StoreItem item) const
    {
        fs::remove(at);
        if (item == StoreItem::Link) {
            fs::create_symlink(outside, at);
        } else {
            ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
        }
    }

    void expectOutsideUntouched() const
    {
        EXPECT_EQ(storeFileBytes(outside), "not the game's\n");
        EXPECT_EQ(fs::last_write_time(outside), outsideWritten);
    }

    static std::int64_t ownersIn(PersistentStore& store)
    {
        SqliteStatement count = store.database().prepare("SELECT count(*) FROM \"Owner\"");
        return count.step() == SqliteStatement::StepResult::Row ? count.columnInteger(0) : -1;
    }

    fs::path path;
    fs::path outside;
    fs::file_time_type outsideWritten;
};

TEST_F(NotAFileStoreTest, SqliteIsNeverLetAtASideFileThatIsNotAFile)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        for (const StoreItem item : {StoreItem::Link, StoreItem::Fifo}) {
            SCOPED_TRACE(std::string(suffix) + (item == StoreItem::Link ? " a link" : " a FIFO"));
            const fs::path side = path.string() + suffix;
            place(side, item);

            for (const auto mode : {SqliteDatabase::OpenMode::ReadWrite, SqliteDatabase::OpenMode::ReadOnly}) {
                std::string error;
                EXPECT_FALSE(SqliteDatabase::open(path, mode, &error));
                EXPECT_NE(error.find(side.string() + (item == StoreItem::Link ? " is a symbolic link" : " is a FIFO")),
                          std::string::npos)
                    << error;
            }
            std::string error;
            PersistentStore::Failure failure = PersistentStore::Failure::Damaged;
            EXPECT_FALSE(
                PersistentStore::open(path, storeTestModel(), PersistentStore::JournalMode::Wal, &error, &failure));
            EXPECT_EQ(failure, PersistentStore::Failure::Unavailable) << "not damage: the file is not set aside";
            // The file itself is read as it lies, so its rows still show.
            auto copy = PersistentStore::openInMemoryCopy(path, storeTestModel(), nullptr, &error);
            ASSERT_TRUE(copy) << error;
            EXPECT_EQ(ownersIn(*copy), 1);
            const fs::file_status left = fs::symlink_status(side);
            EXPECT_TRUE(item == StoreItem::Link ? fs::is_symlink(left) : fs::is_fifo(left)) << "left as it was";
            expectOutsideUntouched();
            fs::remove(side);
        }
    }
}

TEST_F(NotAFileStoreTest, AStoreThatIsALinkIsOnlyReadAndAFifoNotAtAll)
{
    const fs::path elsewhere = environment().rootDirectory() / "elsewhere.sqlite";
    fs::rename(path, elsewhere);
    fs::create_symlink(elsewhere, path);
    const std::string before = storeFileBytes(elsewhere);
    std::string error;
    EXPECT_FALSE(SqliteDatabase::open(path, SqliteDatabase::OpenMode::ReadWrite, &error));
    EXPECT_NE(error.find(path.string() + " is a symbolic link to " + elsewhere.string()), std::string::npos) << error;
    const auto metadata = PersistentStore::metadataForStoreAt(path, &error);
    ASSERT_TRUE(metadata) << error;
    EXPECT_EQ(metadata->modelVersion, 1);
    EXPECT_EQ(storeFileBytes(elsewhere), before);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        EXPECT_FALSE(fs::exists(elsewhere.string() + suffix)) << "nothing made beside what the link points to";
    }

    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    for (const auto mode : {SqliteDatabase::OpenMode::ReadWriteCreate, SqliteDatabase::OpenMode::Immutable}) {
        EXPECT_FALSE(SqliteDatabase::open(path, mode, &error));
        EXPECT_NE(error.find(" is a FIFO, not a file"), std::string::npos) << error;
    }
}

TEST_F(NotAFileStoreTest, ACopyIsMadeAfreshNeverThroughALinkAtItsScratchName)
{
    const std::string storeBytes = storeFileBytes(path);
    struct Writer {
        const char* name;
        std::function<bool(const fs::path& target, std::string* error)> copy;
    };
    const Writer writers[] = {
        {"a copy of the bytes",
         [&](const fs::path& target, std::string* error) { return StoreFileCopy::copyBytes(path, target, error); }},
        {"a snapshot",
         [&](const fs::path& target, std::string* error) { return StoreFileCopy::write(path, target, error); }},
    };
    for (const Writer& writer : writers) {
        for (const StoreItem item : {StoreItem::Link, StoreItem::Fifo}) {
            SCOPED_TRACE(std::string(writer.name) + (item == StoreItem::Link ? " over a link" : " over a FIFO"));
            const fs::path target = documentsDirectory() / "store.sqlite.last-good";
            fs::remove(target);
            place(target.string() + StoreFileCopy::kPartialSuffix, item);
            std::string error;
            ASSERT_TRUE(writer.copy(target, &error)) << error;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target))) << "the link was not renamed into place";
            EXPECT_TRUE(StoreFileCopy::isIntact(target, &error)) << error;
            EXPECT_EQ(StoreFileCopy::rowCount(target, "Owner"), 1);
            expectOutsideUntouched();
        }
    }
    EXPECT_EQ(storeFileBytes(path), storeBytes);
}

} // namespace
} // namespace quorvane
