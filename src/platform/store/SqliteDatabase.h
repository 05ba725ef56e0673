#pragma once
// One connection to an SQLite database file (or an in-memory database),
// owned by the PersistentStore that opened it, or by a migration or a
// schema builder for the length of its work. Runs fixed SQL text and
// prepares statements whose values are bound, never spliced into the text.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/store/SqliteStatement.h"

struct sqlite3;

namespace quorvane {

class SqliteDatabase {
public:
    // Immutable reads the main file alone, as it lies on the disk: no lock,
    // no log, no shared-memory file is made or read. For files that must not
    // be changed in any way (set-aside copies, a read-only folder).
    enum class OpenMode { ReadOnly, ReadWrite, ReadWriteCreate, Immutable };

    // A statement borrowed from the connection's cache; handed back (reset) when
    // the lease ends. A statement already lent out is not lent twice: a nested
    // use gets a statement of its own.
    class StatementLease {
    public:
        StatementLease(SqliteStatement* statement, bool* busy) : statement(statement), busy(busy) {}
        explicit StatementLease(SqliteStatement owned);
        ~StatementLease();
        StatementLease(StatementLease&& other) noexcept;
        StatementLease(const StatementLease&) = delete;
        StatementLease& operator=(const StatementLease&) = delete;
        StatementLease& operator=(StatementLease&&) = delete;

        SqliteStatement& operator*() { return *statement; }
        SqliteStatement* operator->() { return statement; }
        bool isValid() const { return statement && statement->isValid(); }

    private:
        SqliteStatement* statement = nullptr;
        bool* busy = nullptr;
        std::unique_ptr<SqliteStatement> own;
    };

    // The files SQLite keeps beside a database file.
    static constexpr const char* kSideFileSuffixes[] = {"-journal", "-wal", "-shm"};

    // `resultCode`, when given, receives SQLite's primary result code of a
    // failed open. The file must be a regular file (a link to one is only
    // read immutable), and its side files regular files or none: anything
    // else there refuses the open (SQLITE_CANTOPEN) with a reason naming it,
    // where SQLite would wait on a FIFO for ever or fail each write later.
    static std::unique_ptr<SqliteDatabase> open(const std::filesystem::path& path, OpenMode mode,
                                                std::string* error = nullptr, int* resultCode = nullptr);
    static std::unique_ptr<SqliteDatabase> openInMemory(std::string* error = nullptr);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs SQL text that the program wrote and that carries no values (schema
    // statements, pragmas, transaction control).
    bool execute(std::string_view sql, std::string* error = nullptr);
    SqliteStatement prepare(std::string_view sql, std::string* error = nullptr);
    StatementLease cachedStatement(const std::string& sql, std::string* error = nullptr);

    // Attaches a file read immutable under `schema` (a name the program
    // wrote), whatever mode this connection has: nothing is written beside it.
    bool attachImmutable(const std::filesystem::path& path, const std::string& schema, std::string* error = nullptr);
    void detach(const std::string& schema);

    std::optional<int> userVersion(std::string* error = nullptr);
    bool setUserVersion(int version, std::string* error = nullptr);
    bool isInTransaction() const;
    // Rows the last insert, update or delete changed.
    std::int64_t changes() const;
    // Replaces this database's contents with those of the file (online backup).
    // A file that cannot be opened read-only (a log-mode file in a folder
    // where its shared-memory file cannot be made) is read immutable, and
    // so is one without a log of its own (`throughLog` off: a copy the game
    // made), so nothing is left beside it.
    bool copyFrom(const std::filesystem::path& source, std::string* error = nullptr, bool throughLog = true);
    // Writes this database's contents to a new file (online backup, page by
    // page: a consistent snapshot, faster than rebuilding it).
    bool copyTo(const std::filesystem::path& target, std::string* error = nullptr);

    // Calls `hook` with the log's frame count after each commit in log mode,
    // in place of SQLite's automatic checkpoint, which the connection runs
    // itself past kAutoCheckpointFrames (emptying the log when it copied all
    // of it back), before the hook.
    static constexpr int kAutoCheckpointFrames = 1000;
    void setCommitHook(std::function<void(int frames)> hook);

    std::string errorMessage() const;
    // The primary SQLite result code of the last failed call (SQLITE_BUSY,
    // SQLITE_NOTADB, ...), so a caller can tell a busy file from a damaged one.
    int errorCode() const;
    // Whether the last failed call ran out of disk space (SQLITE_FULL, or an
    // I/O error whose system error is ENOSPC or EDQUOT).
    bool isDiskFull() const;
    // The main database file; empty for an in-memory database.
    std::filesystem::path filePath() const;
    sqlite3* handle() const { return connection; }

private:
    struct CachedEntry {
        SqliteStatement statement;
        bool busy = false;
    };

    explicit SqliteDatabase(sqlite3* connection);
    // Why the file may not be opened so; nullopt when it may.
    static std::optional<std::string> refusal(const std::filesystem::path& path, OpenMode mode);
    void fail(std::string* error, const std::string& what) const;
    // Copies every page of `from` into `to` in one step.
    static bool backup(SqliteDatabase& to, SqliteDatabase& from, std::string* error);

    sqlite3* connection = nullptr;
    std::function<void(int frames)> commitHook;
    std::unordered_map<std::string, std::unique_ptr<CachedEntry>> statementCache;
};

} // namespace quorvane
