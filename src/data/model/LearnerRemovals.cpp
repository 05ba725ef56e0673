#include "data/model/LearnerRemovals.h"

#include <chrono>
#include <functional>

#include "platform/store/ErrorOut.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"

namespace quorvane {

namespace {
constexpr const char* kCopySchema = "removalcopy";

bool createTable(SqliteDatabase& database, std::string* error)
{
    return database.execute(std::string("CREATE TABLE IF NOT EXISTS \"") + LearnerRemovals::kTableName
                                + "\" (login TEXT PRIMARY KEY NOT NULL, removedAt INTEGER NOT NULL)",
                            error);
}

bool insertRecord(SqliteDatabase& database, const std::string& login, std::string* error)
{
    SqliteStatement record = database.prepare(std::string("INSERT OR REPLACE INTO \"") + LearnerRemovals::kTableName
                                                  + "\" (login, removedAt) VALUES (?1, ?2)",
                                              error);
    // The moment only tells one removal of a login from another: nothing
    // orders by it.
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    if (!record.isValid() || !record.bindText(1, login) || !record.bindInteger(2, now)
        || record.step() != SqliteStatement::StepResult::Done) {
        setError(error, "the removal of a learner could not be recorded: " + database.errorMessage());
        return false;
    }
    return true;
}

// Whether a schema of the connection holds the table: a store no removal
// touched has none, and records nothing.
std::optional<bool> hasTable(SqliteDatabase& database, const std::string& schema, std::string* error)
{
    SqliteStatement found = database.prepare(
        "SELECT EXISTS (SELECT 1 FROM " + schema + ".sqlite_master WHERE type = 'table' AND name = ?1)", error);
    if (!found.isValid() || !found.bindText(1, LearnerRemovals::kTableName)
        || found.step() != SqliteStatement::StepResult::Row) {
        setError(error, database.errorMessage());
        return std::nullopt;
    }
    return found.columnInteger(0) != 0;
}

// The logins of a query run with the copy attached as kCopySchema; the
// query is made knowing which of the two files hold the table.
std::optional<std::set<std::string>> withCopy(SqliteDatabase& store, const std::filesystem::path& copy,
                                              const std::function<std::string(bool inStore, bool inCopy)>& query,
                                              std::string* error)
{
    if (!store.attachImmutable(copy, kCopySchema, error)) {
        return std::nullopt;
    }
    std::optional<std::set<std::string>> logins;
    const auto inStore = hasTable(store, "main", error);
    const auto inCopy = inStore ? hasTable(store, kCopySchema, error) : std::nullopt;
    if (inStore && inCopy) {
        logins.emplace();
        const std::string sql = query(*inStore, *inCopy);
        if (!sql.empty()) {
            SqliteStatement rows = store.prepare(sql, error);
            SqliteStatement::StepResult step = SqliteStatement::StepResult::Done;
            while (rows.isValid() && (step = rows.step()) == SqliteStatement::StepResult::Row) {
                if (auto login = rows.columnText(0)) {
                    logins->insert(std::move(*login));
                }
            }
            if (!rows.isValid() || step != SqliteStatement::StepResult::Done) {
                setError(error, store.errorMessage());
                logins.reset();
            }
        }
    }
    store.detach(kCopySchema);
    return logins;
}

std::string table(const std::string& schema)
{
    return schema + ".\"" + LearnerRemovals::kTableName + "\"";
}

// A record of `held`'s table that `other`'s table holds too: the same
// removal, not a later one of the same login.
std::string sameRecordIn(const std::string& other, const std::string& held)
{
    return "EXISTS (SELECT 1 FROM " + table(other) + " o WHERE o.login = " + held + ".login AND o.removedAt = " + held
        + ".removedAt)";
}
} // namespace

void LearnerRemovals::recordWithNextSave(ManagedObjectContext& context, const std::string& login)
{
    context.writeWithNextSave([login](SqliteDatabase& database, std::string* error) {
        return createTable(database, error) && insertRecord(database, login, error);
    });
}

bool LearnerRemovals::record(SqliteDatabase& store, const std::set<std::string>& logins, std::string* error)
{
    if (logins.empty()) {
        return true;
    }
    if (!store.execute("BEGIN IMMEDIATE", error)) {
        return false;
    }
    bool written = createTable(store, error);
    for (auto login = logins.begin(); written && login != logins.end(); ++login) {
        written = insertRecord(store, *login, error);
    }
    if (written && store.execute("COMMIT", error)) {
        return true;
    }
    store.execute("ROLLBACK");
    return false;
}

std::optional<std::set<std::string>> LearnerRemovals::since(SqliteDatabase& store, const std::filesystem::path& copy,
                                                            std::string* error)
{
    return withCopy(
        store, copy,
        [](bool inStore, bool inCopy) -> std::string {
            if (!inStore) {
                return {};
            }
            return "SELECT r.login FROM " + table("main")
                + " r WHERE NOT EXISTS (SELECT 1 FROM main.Student s WHERE s.login = r.login)"
                + (inCopy ? " AND NOT " + sameRecordIn(kCopySchema, "r") : "");
        },
        error);
}

std::optional<std::set<std::string>> LearnerRemovals::undoneIn(SqliteDatabase& store, const std::filesystem::path& copy,
                                                               std::string* error)
{
    return withCopy(
        store, copy,
        [](bool inStore, bool inCopy) -> std::string {
            if (!inCopy) {
                return {};
            }
            return std::string("SELECT c.login FROM ") + table(kCopySchema) + " c WHERE NOT EXISTS (SELECT 1 FROM "
                + kCopySchema
                + ".Student s WHERE s.login = c.login) AND EXISTS (SELECT 1 FROM main.Student s WHERE s.login = "
                  "c.login)"
                + (inStore ? " AND NOT " + sameRecordIn("main", "c") : "");
        },
        error);
}

} // namespace quorvane
