// Whose write-ahead log lies beside a store, judged as a launch finds the
// files after a kill: the store file as it was before the session, the log
// holding the session's rows, and whatever became of SQLite's index and the
// game's record of its log.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"
#include "platform/store/WriteAheadLogCheck.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void putBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class WriteAheadLogCheckTest : public TestEnvironment {
protected:
    // What a killed session left: the log, SQLite's index of it, the record.
    struct Killed {
        std::string log;
        std::string index;
        std::string record;
    };

    void SetUp() override
    {
        TestEnvironment::SetUp();
        store = documentsDirectory() / "notes.sqlite";
        std::string error;
        auto database = SqliteDatabase::open(store, SqliteDatabase::OpenMode::ReadWriteCreate, &error);
        ASSERT_TRUE(database) << error;
        std::string rows = "PRAGMA journal_mode = WAL; CREATE TABLE note (text TEXT); BEGIN;";
        for (int i = 0; i < 300; ++i) {
            rows += "INSERT INTO note VALUES ('note " + std::to_string(i) + "');";
        }
        ASSERT_TRUE(database->execute(rows + "COMMIT;", &error)) << error;
        database.reset();
        // The seed of every install; this store is one the game has opened.
        seed = bytesOf(store);
        openedByGame(store);
    }

    // The game's first open gives a store its identity.
    static void openedByGame(const fs::path& file)
    {
        std::string error;
        auto database = SqliteDatabase::open(file, SqliteDatabase::OpenMode::ReadWrite, &error);
        ASSERT_TRUE(database) << error;
        WriteAheadLogCheck::recordOwnership(*database, file);
    }

    // A session on `file` that adds `count` notes and is killed: `file` is
    // put back as it was before them. The game's connection records and
    // marks its log; another program's does neither.
    static Killed killedSession(const fs::path& file, int count, bool game, const std::string& thenAnother = "")
    {
        const std::string before = bytesOf(file);
        std::string error;
        auto database = SqliteDatabase::open(file, SqliteDatabase::OpenMode::ReadWrite, &error);
        EXPECT_TRUE(database) << error;
        EXPECT_TRUE(database->execute("PRAGMA wal_autocheckpoint = 0", &error)) << error;
        if (game) {
            WriteAheadLogCheck::recordOwnership(*database, file);
        }
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(database->execute("INSERT INTO note VALUES ('later " + std::to_string(i) + "')", &error))
                << error;
        }
        if (!thenAnother.empty()) {
            // Not the last connection: its close leaves the log as it is.
            auto another = SqliteDatabase::open(file, SqliteDatabase::OpenMode::ReadWrite, &error);
            EXPECT_TRUE(another && another->execute(thenAnother, &error)) << error;
        }
        Killed killed{bytesOf(WriteAheadLogCheck::logPath(file)), bytesOf(WriteAheadLogCheck::sharedMemoryPath(file)),
                      bytesOf(WriteAheadLogCheck::ownerPath(file))};
        database.reset();
        putBytes(file, before);
        return killed;
    }

    // A game session on `file` that adds `count` notes, a commit each, and
    // is killed after `beforeKill`: the file is left as the kill found it.
    static Killed killedInPlace(const fs::path& file, int count,
                                const std::function<void(SqliteDatabase&)>& beforeKill = {})
    {
        std::string error;
        auto database = SqliteDatabase::open(file, SqliteDatabase::OpenMode::ReadWrite, &error);
        EXPECT_TRUE(database && database->execute("PRAGMA synchronous = OFF", &error)) << error;
        WriteAheadLogCheck::recordOwnership(*database, file);
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(database->execute("INSERT INTO note VALUES ('kept " + std::to_string(i) + "')", &error))
                << error;
        }
        if (beforeKill) {
            beforeKill(*database);
        }
        Killed killed{bytesOf(WriteAheadLogCheck::logPath(file)), bytesOf(WriteAheadLogCheck::sharedMemoryPath(file)),
                      bytesOf(WriteAheadLogCheck::ownerPath(file))};
        const std::string atKill = bytesOf(file);
        database.reset();
        putBytes(file, atKill);
        return killed;
    }

    // A game session on `file` that adds notes and ends cleanly.
    static void playedToCleanExit(const fs::path& file)
    {
        std::string error;
        auto database = SqliteDatabase::open(file, SqliteDatabase::OpenMode::ReadWrite, &error);
        ASSERT_TRUE(database) << error;
        WriteAheadLogCheck::recordOwnership(*database, file);
        ASSERT_TRUE(
            database->execute("INSERT INTO note VALUES ('clean 1'); INSERT INTO note VALUES ('clean 2')", &error))
            << error;
    }

    // A copy of the store that goes its own way from here.
    fs::path otherCopy()
    {
        const fs::path other = environment().rootDirectory() / "other" / store.filename();
        fs::create_directories(other.parent_path());
        fs::copy_file(store, other, fs::copy_options::overwrite_existing);
        return other;
    }

    // Another install's store: the same seed, opened by its own game.
    fs::path otherInstall()
    {
        const fs::path other = environment().rootDirectory() / "install" / store.filename();
        fs::create_directories(other.parent_path());
        putBytes(other, seed);
        for (const fs::path& file : {WriteAheadLogCheck::logPath(other), WriteAheadLogCheck::sharedMemoryPath(other),
                                     WriteAheadLogCheck::ownerPath(other)}) {
            fs::remove(file);
        }
        openedByGame(other);
        return other;
    }

    fs::path store;
    std::string seed;

    using Verdict = WriteAheadLogCheck::Verdict;
    // What the folder holds beside the store; the log is written last.
    struct Beside {
        std::string log;
        std::string index;
        std::string record;
    };
    struct Case {
        const char* name;
        std::function<Beside()> make;
        Verdict verdict;
        const char* why = "";
    };

    // The log, and the index and record when given, put beside the store.
    void putBeside(const Beside& beside) const
    {
        putBytes(WriteAheadLogCheck::logPath(store), beside.log);
        fs::remove(WriteAheadLogCheck::sharedMemoryPath(store));
        if (!beside.index.empty()) {
            putBytes(WriteAheadLogCheck::sharedMemoryPath(store), beside.index);
        }
        fs::remove(WriteAheadLogCheck::ownerPath(store));
        if (!beside.record.empty()) {
            putBytes(WriteAheadLogCheck::ownerPath(store), beside.record);
        }
    }
};

TEST_F(WriteAheadLogCheckTest, ALogIsTheStoresWhenItsIndexItsRecordOrItsOwnMarkNamesIt)
{
    const std::vector<Case> cases = {
        {"the game's log and its record",
         [&] {
             const Killed killed = killedSession(store, 5, true);
             return Beside{killed.log, "", killed.record};
         },
         Verdict::Belongs},
        // Another program put back a record of an earlier session and the
        // index was lost (a power cut): the log names itself from inside.
        {"the game's log beside the record of an earlier session",
         [&] {
             const std::string earlier = killedSession(store, 0, true).record;
             const Killed killed = killedSession(store, 5, true);
             EXPECT_NE(killed.record, earlier);
             return Beside{killed.log, "", earlier};
         },
         Verdict::Belongs},
        {"the game's log beside the record of an earlier session and its index",
         [&] {
             const std::string earlier = killedSession(store, 0, true).record;
             const Killed killed = killedSession(store, 5, true);
             return Beside{killed.log, killed.index, earlier};
         },
         Verdict::Belongs},
        {"the game's log, no record",
         [&] {
             return Beside{killedSession(store, 5, true).log, "", ""};
         },
         Verdict::Belongs},
        // Sound when applied, but another program's: the record names the
        // game's own log, and this one carries no mark.
        {"another copy's log beside the game's record",
         [&] {
             const Killed own = killedSession(store, 5, true);
             return Beside{killedSession(otherCopy(), 3, false).log, "", own.record};
         },
         Verdict::Foreign, "its salts are not those"},
        // Marked by the game, but on another store: applied it would cut
        // this one short.
        {"a marked log of a shorter store beside an earlier record",
         [&] {
             const std::string earlier = killedSession(store, 0, true).record;
             const fs::path shorter = environment().rootDirectory() / "shorter.sqlite";
             {
                 auto database = SqliteDatabase::open(shorter, SqliteDatabase::OpenMode::ReadWriteCreate);
                 EXPECT_TRUE(database && database->execute("PRAGMA journal_mode = WAL; CREATE TABLE note (text TEXT)"));
             }
             return Beside{killedSession(shorter, 3, true).log, "", earlier};
         },
         Verdict::Foreign, "its salts are not those"},
        {"an unmarked sound log, no record",
         [&] {
             return Beside{killedSession(store, 5, false).log, "", ""};
         },
         Verdict::Belongs},
        // A store of an earlier game: no identity, no record, no mark; the
        // trial alone.
        {"an unmarked sound log of a store without an identity, no record",
         [&] {
             putBytes(store, seed);
             return Beside{killedSession(store, 5, false).log, "", ""};
         },
         Verdict::Belongs},
        // Every check of the trial passes: the same seed, the same pages.
        {"the game's log of another install's store beside this store's record",
         [&] {
             const Killed own = killedSession(store, 5, true);
             return Beside{killedSession(otherInstall(), 1, true).log, "", own.record};
         },
         Verdict::Foreign, "another store's identity"},
        {"the game's log of another install's store, no record",
         [&] {
             return Beside{killedSession(otherInstall(), 1, true).log, "", ""};
         },
         Verdict::Foreign, "another store's identity"},
        {"the game's log of another install beside a store without an identity",
         [&] {
             const fs::path other = otherInstall();
             putBytes(store, seed);
             return Beside{killedSession(other, 1, true).log, "", ""};
         },
         Verdict::Foreign, "another store's identity"},
        // Any program may write the application id; the game's own log stays
        // its own after one did, whatever an older record says.
        {"the game's log with another program's frame after it, beside an earlier record",
         [&] {
             const std::string earlier = killedSession(store, 0, true).record;
             const Killed killed = killedSession(store, 5, true, "PRAGMA application_id = 12345");
             return Beside{killed.log, "", earlier};
         },
         Verdict::Belongs},
    };
    const std::string original = bytesOf(store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putBytes(store, original);
        for (const fs::path& file : {WriteAheadLogCheck::logPath(store), WriteAheadLogCheck::sharedMemoryPath(store),
                                     WriteAheadLogCheck::ownerPath(store)}) {
            fs::remove(file);
        }
        const Beside beside = c.make();
        ASSERT_FALSE(beside.log.empty());
        putBeside(beside);

        const std::string judged = bytesOf(store);
        std::string reason;
        EXPECT_EQ(WriteAheadLogCheck::check(store, documentsDirectory(), &reason), c.verdict) << reason;
        EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
        EXPECT_EQ(bytesOf(store), judged) << "judging writes nothing to the store";
    }
}

// The mark an earlier game wrote into its logs, without the state they were
// started on: FNV-1a of a tag, the identity in hex and the log's salts.
std::int64_t earlierGamesMark(const std::string& identity, const std::string& salts)
{
    std::uint32_t hash = 2166136261u;
    for (const char byte : "QVMK" + identity + salts) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
    }
    return hash == 0 ? 1 : hash;
}

// The record of a log as earlier games wrote it, without the state the log
// was started on: a tag and the log's salts, then FNV-1a of both,
// big-endian.
std::string earlierFormRecord(const std::string& log)
{
    std::string record = "QVWL" + log.substr(16, 8);
    std::uint32_t hash = 2166136261u;
    for (const char byte : record) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
    }
    for (int shift = 24; shift >= 0; shift -= 8) {
        record.push_back(static_cast<char>((hash >> shift) & 0xff));
    }
    return record;
}

// Two copies of one data folder share the store's identity; each log is
// tied to the state of the file it was started on, so a copy's log is told
// from the store's own once the store has moved on. The store has been
// played on before each case.
TEST_F(WriteAheadLogCheckTest, ALogIsTheStoresOnlyOnTheStateOfTheFileItWasStartedOn)
{
    const auto recordOfStore = [&] { return bytesOf(WriteAheadLogCheck::ownerPath(store)); };
    // Played to a clean exit once more and killed, then the file as it was
    // before put back at the store's name (a backup tool): the log follows
    // a newer state than the file's.
    const auto killedThenOlderPutBack = [&] {
        const std::string older = bytesOf(store);
        playedToCleanExit(store);
        const Killed killed = killedInPlace(store, 5);
        putBytes(store, older);
        return killed;
    };
    const auto checkpointCutShort = [](SqliteDatabase& database) {
        EXPECT_TRUE(database.execute("PRAGMA wal_checkpoint(PASSIVE)"));
    };
    const std::vector<Case> cases = {
        {"a copy's log, the store played on since, beside the store's record",
         [&] {
             const fs::path copy = otherCopy();
             playedToCleanExit(store);
             return Beside{killedInPlace(copy, 3).log, "", recordOfStore()};
         },
         Verdict::Foreign,
         "its salts are not those of the log the game last wrote to this store, and it was "
         "started on another state of the store"},
        {"a copy's log, the store played on since, no record",
         [&] {
             const fs::path copy = otherCopy();
             playedToCleanExit(store);
             return Beside{killedInPlace(copy, 3).log, "", ""};
         },
         Verdict::Foreign, "it was started on another state of the store"},
        {"the game's log after a kill, with its index",
         [&] {
             const Killed killed = killedInPlace(store, 5);
             return Beside{killed.log, killed.index, killed.record};
         },
         Verdict::Belongs},
        // Tried: the record names another log.
        {"the game's log after a kill, without its index, beside an earlier record",
         [&] {
             const std::string earlier = recordOfStore();
             return Beside{killedInPlace(store, 5).log, "", earlier};
         },
         Verdict::Belongs},
        {"the game's log after another program wrote into it, beside an earlier record",
         [&] {
             const std::string earlier = recordOfStore();
             const Killed killed = killedInPlace(store, 5, [&](SqliteDatabase&) {
                 auto another = SqliteDatabase::open(store, SqliteDatabase::OpenMode::ReadWrite);
                 EXPECT_TRUE(another && another->execute("PRAGMA application_id = 12345"));
             });
             return Beside{killed.log, "", earlier};
         },
         Verdict::Belongs},
        // The commit hook's checkpoint copied the first log into the file
        // and emptied it; the next log follows that state.
        {"a log restarted by the checkpoint at 1000 frames, beside an earlier record",
         [&] {
             const std::string earlier = recordOfStore();
             const Killed killed = killedInPlace(store, SqliteDatabase::kAutoCheckpointFrames + 50);
             EXPECT_LT(killed.log.size(), 200u * (4096 + 24)) << "the log was restarted";
             return Beside{killed.log, "", earlier};
         },
         Verdict::Belongs},
        // Killed once the file held the whole log, before it was emptied.
        {"the game's log that a checkpoint cut short copied into the file, beside an earlier record",
         [&] {
             const std::string earlier = recordOfStore();
             const Killed killed = killedInPlace(store, 5, [](SqliteDatabase& database) {
                 EXPECT_TRUE(database.execute("PRAGMA wal_checkpoint(PASSIVE)"));
             });
             return Beside{killed.log, "", earlier};
         },
         Verdict::Belongs},
        // An earlier game's store has an identity without the tokens, and its
        // logs a mark without a base.
        {"an earlier game's log of a store without the tokens, beside an earlier record",
         [&] {
             const std::string earlier = killedSession(otherCopy(), 0, true).record;
             std::string error;
             auto database = SqliteDatabase::open(store, SqliteDatabase::OpenMode::ReadWrite, &error);
             EXPECT_TRUE(database
                         && database->execute("ALTER TABLE StoreIdentity DROP COLUMN logToken; ALTER TABLE "
                                              "StoreIdentity DROP COLUMN baseToken; PRAGMA wal_checkpoint(TRUNCATE); "
                                              "PRAGMA wal_autocheckpoint = 0; INSERT INTO note VALUES ('earlier')",
                                              &error))
                 << error;
             const std::string salts = bytesOf(WriteAheadLogCheck::logPath(store)).substr(16, 8);
             SqliteStatement identity = database->prepare("SELECT hex(identity) FROM StoreIdentity");
             EXPECT_EQ(identity.step(), SqliteStatement::StepResult::Row);
             const std::int64_t mark = earlierGamesMark(identity.columnText(0).value_or(""), salts);
             EXPECT_TRUE(database->execute("UPDATE StoreIdentity SET logMark = " + std::to_string(mark)
                                               + "; INSERT INTO note VALUES ('earlier 2')",
                                           &error))
                 << error;
             identity = SqliteStatement();
             const std::string log = bytesOf(WriteAheadLogCheck::logPath(store));
             const std::string atKill = bytesOf(store);
             database.reset();
             putBytes(store, atKill);
             return Beside{log, "", earlier};
         },
         Verdict::Belongs},
        // The index and the record say the game wrote the log to this store,
        // not on which state: applied, its pages would mix with the older
        // file's.
        {"the game's log beside an older file, with its index and record",
         [&] {
             const Killed killed = killedThenOlderPutBack();
             return Beside{killed.log, killed.index, killed.record};
         },
         Verdict::Foreign, "it was started on another state of the store"},
        {"the game's log beside an older file, with its index",
         [&] {
             const Killed killed = killedThenOlderPutBack();
             return Beside{killed.log, killed.index, ""};
         },
         Verdict::Foreign, "it was started on another state of the store"},
        {"the game's log beside an older file, with its record",
         [&] {
             const Killed killed = killedThenOlderPutBack();
             return Beside{killed.log, "", killed.record};
         },
         Verdict::Foreign, "it was started on another state of the store"},
        // A record without the state: the log is tried for it.
        {"the game's log beside an older file, with a record of the earlier form naming it",
         [&] {
             const Killed killed = killedThenOlderPutBack();
             return Beside{killed.log, "", earlierFormRecord(killed.log)};
         },
         Verdict::Foreign, "it was started on another state of the store"},
        {"the game's log after a kill, with a record of the earlier form naming it",
         [&] {
             const Killed killed = killedInPlace(store, 5);
             return Beside{killed.log, "", earlierFormRecord(killed.log)};
         },
         Verdict::Belongs},
        // The file holds the log's own token, not its base.
        {"the game's log that a checkpoint cut short copied into the file, with its index",
         [&] {
             const Killed killed = killedInPlace(store, 5, checkpointCutShort);
             return Beside{killed.log, killed.index, ""};
         },
         Verdict::Belongs},
        {"the game's log that a checkpoint cut short copied into the file, with its record",
         [&] {
             const Killed killed = killedInPlace(store, 5, checkpointCutShort);
             return Beside{killed.log, "", killed.record};
         },
         Verdict::Belongs},
    };
    const std::string original = bytesOf(store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putBytes(store, original);
        for (const fs::path& file : {WriteAheadLogCheck::logPath(store), WriteAheadLogCheck::sharedMemoryPath(store),
                                     WriteAheadLogCheck::ownerPath(store)}) {
            fs::remove(file);
        }
        playedToCleanExit(store);
        const Beside beside = c.make();
        ASSERT_FALSE(beside.log.empty());
        putBeside(beside);

        std::string reason;
        EXPECT_EQ(WriteAheadLogCheck::check(store, documentsDirectory(), &reason), c.verdict) << reason;
        EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
    }
}

// After a kill, an older file is put at the store's name (a backup tool):
// the log follows the state a clean exit left, which its last good copy
// holds. The log is applied to a scratch copy of a copy in that state, and
// only there: the copy is only read, and a copy in any other state does not
// take it.
TEST_F(WriteAheadLogCheckTest, ALogIsAppliedOnlyToAScratchCopyOfTheStateItWasStartedOn)
{
    struct CopyCase {
        const char* name;
        // The copy's bytes, from the store as it was before the clean exit,
        // and after it.
        std::function<std::string(const std::string& older, const std::string& cleanExit)> copy;
        Verdict verdict;
        const char* why = "";
    };
    const std::vector<CopyCase> cases = {
        {"a copy of the state the log was started on",
         [](const std::string&, const std::string& cleanExit) { return cleanExit; }, Verdict::Belongs},
        {"a copy of an older state", [](const std::string& older, const std::string&) { return older; },
         Verdict::Foreign, "it was not started on the state of the copy"},
        {"another install's copy", [&](const std::string&, const std::string&) { return bytesOf(otherInstall()); },
         Verdict::Foreign, "another store's identity"},
    };
    const fs::path copy = environment().rootDirectory() / "copies" / "notes.sqlite.last-good";
    const fs::path result = documentsDirectory() / ".notes.sqlite.with-log";
    fs::create_directories(copy.parent_path());
    const std::string original = bytesOf(store);
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        putBytes(store, original);
        for (const fs::path& file : {WriteAheadLogCheck::logPath(store), WriteAheadLogCheck::sharedMemoryPath(store),
                                     WriteAheadLogCheck::ownerPath(store)}) {
            fs::remove(file);
        }
        const std::string older = bytesOf(store);
        playedToCleanExit(store);
        const std::string cleanExit = bytesOf(store);
        const std::string copyBytes = c.copy(older, cleanExit);
        putBytes(copy, copyBytes);
        const Killed killed = killedInPlace(store, 5);
        putBytes(store, older);
        putBeside({killed.log, killed.index, killed.record});

        std::string reason;
        EXPECT_EQ(WriteAheadLogCheck::applyToCopy(store, copy, result, &reason), c.verdict) << reason;
        EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
        EXPECT_TRUE(bytesOf(copy) == copyBytes) << "the copy is only read";
        EXPECT_EQ(std::distance(fs::directory_iterator(copy.parent_path()), fs::directory_iterator()), 1)
            << "nothing is made beside the copy";
        for (const char* suffix : SqliteDatabase::kSideFileSuffixes) {
            EXPECT_FALSE(fs::exists(result.string() + suffix)) << suffix;
        }
        if (c.verdict != Verdict::Belongs) {
            EXPECT_FALSE(fs::exists(result));
            continue;
        }
        // The check names the state the copy holds, and the result holds
        // the copy's notes and the log's, as one whole file.
        std::string startedOn;
        EXPECT_EQ(WriteAheadLogCheck::check(store, documentsDirectory(), &reason, &startedOn), Verdict::Foreign);
        EXPECT_EQ(startedOn, WriteAheadLogCheck::tokenOf(copy));
        std::string error;
        auto database = SqliteDatabase::open(result, SqliteDatabase::OpenMode::Immutable, &error);
        ASSERT_TRUE(database) << error;
        SqliteStatement notes = database->prepare("SELECT count(*), sum(text LIKE 'kept %') FROM note");
        ASSERT_EQ(notes.step(), SqliteStatement::StepResult::Row);
        EXPECT_EQ(notes.columnInteger(0), 300 + 2 + 5);
        EXPECT_EQ(notes.columnInteger(1), 5);
        notes = SqliteStatement();
        database.reset();
        // Put at the store's name, the log and its index still beside it (a
        // kill before they were removed): the file holds the log's own
        // token, and the log is its own.
        fs::rename(result, store);
        EXPECT_EQ(WriteAheadLogCheck::check(store, documentsDirectory(), &reason), Verdict::Belongs) << reason;
    }
}

// A log longer than any the game writes to the store is refused before
// anything copies or applies it, even one its record names; what is left in
// the folder shows nothing of its length was written.
TEST_F(WriteAheadLogCheckTest, ALogLongerThanTheGameWritesIsRefusedUncopied)
{
    using Verdict = WriteAheadLogCheck::Verdict;
    const std::uintmax_t bound = WriteAheadLogCheck::maxLogBytes(store);
    // The bound allows the checkpoint's frames, the store twice over, and room.
    EXPECT_GT(bound, (4096u + 24u) * 1000u + 2 * fs::file_size(store));
    struct Case {
        const char* name;
        std::uintmax_t bytes;
        Verdict verdict;
    };
    const std::vector<Case> cases = {
        {"as long as the bound", bound, Verdict::Belongs},
        {"a byte longer", bound + 1, Verdict::Foreign},
        {"6 GiB", std::uintmax_t{6} << 30, Verdict::Foreign},
    };
    const std::string original = bytesOf(store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putBytes(store, original);
        const Killed killed = killedSession(store, 5, true);
        const fs::path log = WriteAheadLogCheck::logPath(store);
        putBytes(log, killed.log);
        putBytes(WriteAheadLogCheck::ownerPath(store), killed.record);
        fs::remove(WriteAheadLogCheck::sharedMemoryPath(store));
        // Sparse: a valid header, then nothing written.
        ASSERT_EQ(::truncate(log.c_str(), static_cast<off_t>(c.bytes)), 0);

        std::string reason;
        EXPECT_EQ(WriteAheadLogCheck::check(store, documentsDirectory(), &reason), c.verdict) << reason;
        if (c.verdict == Verdict::Foreign) {
            EXPECT_NE(reason.find(std::to_string(c.bytes) + " bytes, more than the " + std::to_string(bound)),
                      std::string::npos)
                << reason;
        }
        std::uintmax_t written = 0;
        for (const auto& entry : fs::recursive_directory_iterator(documentsDirectory())) {
            if (entry.is_regular_file() && entry.path() != log) {
                written += entry.file_size();
            }
        }
        EXPECT_LT(written, 1024u * 1024u) << "nothing of the log's length is copied";
        fs::remove(log);
    }
}

// SQLite knows its index is in use by the shared lock each connection holds
// on it; a program that finds none resets the index, under the feet of a
// game still writing. Following its logs, the game must never drop it.
TEST_F(WriteAheadLogCheckTest, TheGameFollowingItsLogsKeepsItsHoldOnTheIndex)
{
    // Asked from another process: a process never sees its own locks.
    const auto heldForOthers = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            const int descriptor = ::open(WriteAheadLogCheck::sharedMemoryPath(store).c_str(), O_RDONLY);
            struct flock probe {};
            probe.l_type = F_WRLCK;
            probe.l_whence = SEEK_SET;
            probe.l_start = 128;
            probe.l_len = 1;
            const bool held = descriptor >= 0 && ::fcntl(descriptor, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
            ::_exit(held ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    std::string error;
    auto database = SqliteDatabase::open(store, SqliteDatabase::OpenMode::ReadWrite, &error);
    ASSERT_TRUE(database) << error;
    ASSERT_TRUE(database->execute("SELECT count(*) FROM note", &error)) << error;
    EXPECT_TRUE(heldForOthers()) << "held once the connection reads";
    WriteAheadLogCheck::recordOwnership(*database, store);
    ASSERT_TRUE(database->execute("INSERT INTO note VALUES ('later')", &error)) << error;
    EXPECT_FALSE(bytesOf(WriteAheadLogCheck::ownerPath(store)).empty()) << "the log was recorded";
    EXPECT_TRUE(heldForOthers()) << "still held after the log was marked and recorded";
}

} // namespace
} // namespace quorvane
