/*
 * Wraps one SQLite connection. open and openInMemory vet the path through refusal, choose flags by
 * OpenMode, and hand the raw handle to the private constructor, which sets the busy wait, extended
 * result codes and strict double-quote rules. Statements come either from prepare, owned by the
 * caller, or from cachedStatement, which lends a cached statement through a StatementLease; the
 * lease resets it and clears its busy flag when it ends. copyFrom and copyTo both go through
 * backup, a one-step online copy between two connections. setCommitHook puts a log hook in place
 * of SQLite's automatic checkpoint, and the error readers report the connection's last failure.
 */
#include "platform/store/SqliteDatabase.h"

#include "platform/foundation/DiskSpace.h"
#include "platform/foundation/RegularFile.h"

#include <sqlite3.h>

namespace quorvane {

namespace {
// Another connection (a backup tool, a test) may hold the file for a while;
// past this wait the file counts as in use.
constexpr int kBusyTimeoutMilliseconds = 3000;
// Queries with lists of different lengths make different texts; past this
// many the idle statements are dropped.
constexpr std::size_t kMaxCachedStatements = 256;

// A file URI of the path: the characters a URI gives a meaning to are escaped.
std::string immutableUri(const std::filesystem::path& path)
{
    // Each escaped byte becomes '%' and two hex digits: '?' (0x3F) gives "%3F", so "/a/b?c"
    // becomes "file:/a/b%3Fc?immutable=1"; a space (0x20) is kept, and each byte of a multi-byte
    // UTF-8 character is escaped on its own.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0x0f];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}
} // namespace

// An owning lease: `busy` stays null, so ending the lease only resets the statement, and `own`
// then finalizes it.
SqliteDatabase::StatementLease::StatementLease(SqliteStatement owned)
    : own(std::make_unique<SqliteStatement>(std::move(owned)))
{
    statement = own.get();
}

SqliteDatabase::StatementLease::~StatementLease()
{
    // The reset comes before `busy` is cleared, so a cached statement is rewound, with its
    // bindings cleared, before it can be lent again.
    if (statement) {
        statement->reset();
    }
    if (busy) {
        *busy = false;
    }
}

// The moved-from lease is emptied so its destructor neither resets the statement nor frees the
// cache entry while the new lease holds it; moving `own` keeps the statement at the same address,
// so `statement` still points at it.
SqliteDatabase::StatementLease::StatementLease(StatementLease&& other) noexcept
    : statement(other.statement), busy(other.busy), own(std::move(other.own))
{
    other.statement = nullptr;
    other.busy = nullptr;
}

SqliteDatabase::SqliteDatabase(sqlite3* connection) : connection(connection)
{
    sqlite3_busy_timeout(connection, kBusyTimeoutMilliseconds);
    // With extended codes on, errorCode and open mask the value with 0xff to get the primary code
    // back.
    sqlite3_extended_result_codes(connection, 1);
    // A double-quoted name that is no column must be an error, not quietly a
    // text literal.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

// The cached statements are finalized first, so no prepared statement of this connection is still
// open when it closes.
SqliteDatabase::~SqliteDatabase()
{
    statementCache.clear();
    sqlite3_close_v2(connection);
}

// Example: a link to a regular file passes only in Immutable mode; a link to a folder fails even
// then, because is_regular_file follows the link.
std::optional<std::string> SqliteDatabase::refusal(const std::filesystem::path& path, OpenMode mode)
{
    // A link to a file is only read immutable: any other open may make a
    // log or shared-memory file beside what it points to.
    std::error_code ignored;
    const RegularFile::Kind kind = RegularFile::kindAt(path);
    if (kind == RegularFile::Kind::Folder || kind == RegularFile::Kind::Other
        || (kind == RegularFile::Kind::Link
            && (mode != OpenMode::Immutable || !std::filesystem::is_regular_file(path, ignored)))) {
        return path.string() + " is " + RegularFile::describe(path) + ", not a file";
    }
    // An immutable open makes and reads no side file, so those names are not checked.
    if (mode == OpenMode::Immutable) {
        return std::nullopt;
    }
    // SQLite opens these beside the file itself, following no link but
    // waiting on a FIFO for ever.
    for (const char* suffix : kSideFileSuffixes) {
        // A missing side file or a regular one passes; a folder or FIFO named "<path>-wal", for
        // instance, refuses the open.
        const std::filesystem::path side = path.string() + suffix;
        const RegularFile::Kind sideKind = RegularFile::kindAt(side);
        if (sideKind != RegularFile::Kind::Missing && sideKind != RegularFile::Kind::File) {
            return side.string() + " is " + RegularFile::describe(side) + ", not a file";
        }
    }
    return std::nullopt;
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::filesystem::path& path, OpenMode mode,
                                                     std::string* error, int* resultCode)
{
    if (const auto refused = refusal(path, mode)) {
        if (error) {
            *error = *refused;
        }
        if (resultCode) {
            *resultCode = SQLITE_CANTOPEN;
        }
        return nullptr;
    }
    // URIs allowed, so a copy can be attached immutable; a plain path stays
    // a plain path.
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    std::string name = path.string();
    switch (mode) {
    case OpenMode::Immutable:
        flags |= SQLITE_OPEN_READONLY;
        name = immutableUri(std::filesystem::absolute(path));
        break;
    case OpenMode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case OpenMode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case OpenMode::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    sqlite3* connection = nullptr;
    // A failed open may still return a handle carrying the message; it must be closed all the
    // same, and closing a null handle does nothing.
    const int result = sqlite3_open_v2(name.c_str(), &connection, flags, nullptr);
    if (result != SQLITE_OK) {
        if (error) {
            *error = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(result);
        }
        // Masking keeps the primary code whether or not SQLite gave an extended one.
        if (resultCode) {
            *resultCode = result & 0xff;
        }
        sqlite3_close_v2(connection);
        return nullptr;
    }
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(connection));
}

bool SqliteDatabase::attachImmutable(const std::filesystem::path& path, const std::string& schema, std::string* error)
{
    if (const auto refused = refusal(path, OpenMode::Immutable)) {
        if (error) {
            *error = *refused;
        }
        return false;
    }
    // ATTACH takes the file as a bound parameter, but the schema name is an identifier and is
    // written into the text.
    SqliteStatement attach = prepare("ATTACH DATABASE ?1 AS " + schema, error);
    if (!attach.isValid() || !attach.bindText(1, immutableUri(std::filesystem::absolute(path)))
        || attach.step() != SqliteStatement::StepResult::Done) {
        if (error) {
            *error = errorMessage();
        }
        return false;
    }
    return true;
}

void SqliteDatabase::detach(const std::string& schema)
{
    // A failure is not reported.
    execute("DETACH DATABASE " + schema);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::openInMemory(std::string* error)
{
    sqlite3* connection = nullptr;
    // No file, so there is nothing for refusal to check and no URI to read.
    const int result = sqlite3_open_v2(":memory:", &connection,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK) {
        if (error) {
            *error = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(result);
        }
        sqlite3_close_v2(connection);
        return nullptr;
    }
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(connection));
}

bool SqliteDatabase::execute(std::string_view sql, std::string* error)
{
    // The view may lack a terminating NUL, so it is copied; sqlite3_exec runs every statement in
    // the text in turn.
    const std::string text(sql);
    char* message = nullptr;
    const int result = sqlite3_exec(connection, text.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        if (error) {
            *error = message ? message : sqlite3_errmsg(connection);
        }
        // The message belongs to SQLite and is freed after it is copied into `error`.
        sqlite3_free(message);
        return false;
    }
    return true;
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql, std::string* error)
{
    sqlite3_stmt* statement = nullptr;
    // The length is passed, so the text needs no terminating NUL; only the first statement in it
    // is compiled.
    const int result = sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (result != SQLITE_OK) {
        fail(error, "prepare");
        // On failure the caller gets a statement whose isValid is false.
        sqlite3_finalize(statement);
        return SqliteStatement();
    }
    return SqliteStatement(connection, statement);
}

// Example: the cache is full at 256 texts and a new text arrives, so every idle entry is dropped
// and busy ones stay, since their leases point into them. Entries are held by unique_ptr, so
// rehashing never moves a statement or flag a lease points at.
SqliteDatabase::StatementLease SqliteDatabase::cachedStatement(const std::string& sql, std::string* error)
{
    auto found = statementCache.find(sql);
    if (found == statementCache.end() && statementCache.size() >= kMaxCachedStatements) {
        std::erase_if(statementCache, [](const auto& entry) { return !entry.second->busy; });
    }
    if (found == statementCache.end()) {
        SqliteStatement statement = prepare(sql, error);
        if (!statement.isValid()) {
            // A lease over an empty statement: isValid is false and the message is in `error`.
            return StatementLease(SqliteStatement());
        }
        auto entry = std::make_unique<CachedEntry>();
        entry->statement = std::move(statement);
        found = statementCache.emplace(sql, std::move(entry)).first;
    }
    CachedEntry& entry = *found->second;
    // The same text in use further up the call stack gets a fresh statement, owned by its lease
    // and never cached.
    if (entry.busy) {
        return StatementLease(prepare(sql, error));
    }
    entry.busy = true;
    return StatementLease(&entry.statement, &entry.busy);
}

std::optional<int> SqliteDatabase::userVersion(std::string* error)
{
    SqliteStatement statement = prepare("PRAGMA user_version", error);
    // A failed prepare also lands here, because stepping an empty statement gives Error.
    if (statement.step() != SqliteStatement::StepResult::Row) {
        fail(error, "read the model version");
        return std::nullopt;
    }
    return static_cast<int>(statement.columnInteger(0));
}

bool SqliteDatabase::setUserVersion(int version, std::string* error)
{
    // A pragma takes no bound parameters; the version is a program integer.
    return execute("PRAGMA user_version = " + std::to_string(version), error);
}

std::int64_t SqliteDatabase::changes() const
{
    return sqlite3_changes64(connection);
}

bool SqliteDatabase::isInTransaction() const
{
    // Autocommit is off only while a BEGIN is open.
    return sqlite3_get_autocommit(connection) == 0;
}

bool SqliteDatabase::copyFrom(const std::filesystem::path& source, std::string* error, bool throughLog)
{
    // A file that opens read-only but cannot be read (its user_version fails) is reopened
    // immutable instead.
    auto from = throughLog ? open(source, OpenMode::ReadOnly, error) : nullptr;
    if (from && !from->userVersion()) {
        from.reset();
    }
    if (!from) {
        from = open(source, OpenMode::Immutable, error);
    }
    if (!from) {
        return false;
    }
    return backup(*this, *from, error);
}

bool SqliteDatabase::copyTo(const std::filesystem::path& target, std::string* error)
{
    auto to = open(target, OpenMode::ReadWriteCreate, error);
    if (!to) {
        return false;
    }
    return backup(*to, *this, error);
}

bool SqliteDatabase::backup(SqliteDatabase& to, SqliteDatabase& from, std::string* error)
{
    // Both sides copy their "main" schema; attached schemas are not copied.
    sqlite3_backup* copy = sqlite3_backup_init(to.connection, "main", from.connection, "main");
    if (!copy) {
        to.fail(error, "start the copy");
        return false;
    }
    // -1 copies all remaining pages in one step; the backup is finished before the result is
    // checked, so it is freed on every path.
    const int stepResult = sqlite3_backup_step(copy, -1);
    sqlite3_backup_finish(copy);
    if (stepResult != SQLITE_DONE) {
        if (error) {
            *error = sqlite3_errstr(stepResult);
        }
        return false;
    }
    return true;
}

void SqliteDatabase::setCommitHook(std::function<void(int frames)> hook)
{
    commitHook = std::move(hook);
    // Installing a log hook takes the place of SQLite's automatic checkpoint, so the checkpoint is
    // run here. `this` is the hook's context.
    sqlite3_wal_hook(
        connection,
        [](void* self, sqlite3* db, const char* name, int frames) {
            auto& database = *static_cast<SqliteDatabase*>(self);
            // What SQLite's own automatic checkpoint would have done; when it
            // copied the whole log back, the log is also emptied, so the
            // salts of the next one are chosen now, before it holds a frame.
            if (frames >= kAutoCheckpointFrames) {
                // Example: 1200 frames and a passive checkpoint copies all 1200, so the log is
                // truncated; if a reader kept it to 900 copied, the log is left and the hook gets
                // 1200.
                int logFrames = frames;
                int copied = 0;
                if (sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied) == SQLITE_OK
                    && logFrames == copied) {
                    sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copied);
                }
                frames = logFrames;
            }
            if (database.commitHook) {
                database.commitHook(frames);
            }
            // Returning SQLITE_OK keeps the commit a success whatever the checkpoint did.
            return SQLITE_OK;
        },
        this);
}

std::string SqliteDatabase::errorMessage() const
{
    return sqlite3_errmsg(connection);
}

int SqliteDatabase::errorCode() const
{
    // Example: SQLITE_IOERR_WRITE masks to SQLITE_IOERR.
    return sqlite3_errcode(connection) & 0xff;
}

bool SqliteDatabase::isDiskFull() const
{
    const int code = errorCode();
    return code == SQLITE_FULL
        || (code == SQLITE_IOERR && DiskSpace::isFullDiskError(sqlite3_system_errno(connection)));
}

std::filesystem::path SqliteDatabase::filePath() const
{
    const char* name = sqlite3_db_filename(connection, "main");
    // Null and empty both give an empty path.
    return name ? std::filesystem::path(name) : std::filesystem::path();
}

void SqliteDatabase::fail(std::string* error, const std::string& what) const
{
    // Example: "could not prepare: no such table: x".
    if (error) {
        *error = "could not " + what + ": " + sqlite3_errmsg(connection);
    }
}

} // namespace quorvane
