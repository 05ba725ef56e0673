/*
 * Keeps the removal records in a table of the store and compares them with a copy of the store
 * file. Writes go through ensureTable, which creates the table or migrates an older login-only
 * one, and then insertRecord, run either in the context's next save or inside inTransaction. Reads
 * first ask formIn what each schema holds. removedIn, learnersOf and sameRecordIn then read a
 * learner's identity the same way, whether it comes from the identity table or from a login.
 * withCopy keeps the copy attached read-only for one query and detaches it on every path once it
 * is attached.
 */
#include "data/model/LearnerRemovals.h"

#include <chrono>
#include <functional>
#include <vector>

#include "platform/store/ErrorOut.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/PersistentStore.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"

namespace quorvane {

namespace {
// The copy's attach name, so that main and the copy can be queried together in one statement.
constexpr const char* kCopySchema = "removalcopy";
// The older table is moved to this name while its rows are copied, and it is dropped in the same
// script.
constexpr const char* kEarlierTable = "LearnerRemovalByLogin";

std::string table(const std::string& schema)
{
    return schema + ".\"" + LearnerRemovals::kTableName + "\"";
}

// One answer of a query, or nullopt with the reason.
std::optional<std::int64_t> integerOf(SqliteDatabase& database, const std::string& sql,
                                      const std::vector<std::string>& values, std::string* error)
{
    // The values are bound as text, in order from ?1. Only the first column of the first row is
    // read, and a query that yields no row counts as a failure.
    SqliteStatement query = database.prepare(sql, error);
    bool bound = query.isValid();
    for (std::size_t i = 0; bound && i < values.size(); ++i) {
        bound = query.bindText(static_cast<int>(i) + 1, values[i]);
    }
    if (!bound || query.step() != SqliteStatement::StepResult::Row) {
        setError(error, database.errorMessage());
        return std::nullopt;
    }
    return query.columnInteger(0);
}

// What a schema of the connection holds of the removals: a store no
// removal touched has no table; an earlier game's names learners by login
// alone and tells nothing of the shared list.
struct Form {
    bool hasTable = false;
    bool byLearner = false;
    bool hasIdentities = false;
};

std::optional<Form> formIn(SqliteDatabase& database, const std::string& schema, std::string* error)
{
    const auto tables = integerOf(
        database, "SELECT EXISTS (SELECT 1 FROM " + schema + ".sqlite_master WHERE type = 'table' AND name = ?1)",
        {LearnerRemovals::kTableName}, error);
    const auto learnerColumn = tables
        ? integerOf(database, "SELECT EXISTS (SELECT 1 FROM pragma_table_info(?1, ?2) WHERE name = 'learner')",
                    {LearnerRemovals::kTableName, schema}, error)
        : std::nullopt;
    const auto identities = learnerColumn ? LearnerIdentity::isIn(database, schema, error) : std::nullopt;
    if (!identities) {
        return std::nullopt;
    }
    return Form{*tables != 0, *learnerColumn != 0, *identities};
}

// The identity of the learner a record of `alias` removed.
std::string removedIn(const std::string& alias, const Form& form)
{
    // The identity comes out in the same form LearnerIdentity::of gives, so the two can be
    // compared. A record with no learner (written by record() or migrated) counts as 'login:' plus
    // its login. An older table has no learner column at all, so only the login form is possible
    // there.
    return form.byLearner
        ? "coalesce(" + alias + ".learner, '" + LearnerIdentity::kByLoginPrefix + "' || " + alias + ".login)"
        : "('" + std::string(LearnerIdentity::kByLoginPrefix) + "' || " + alias + ".login)";
}

// The identities of the learners `schema` holds, for IN.
std::string learnersOf(const std::string& schema, const Form& form)
{
    // The identities of every Student row of the schema, joining its identity table only when form
    // says the schema has one.
    return "(SELECT " + LearnerIdentity::of("s") + " FROM" + LearnerIdentity::from(schema, "s", form.hasIdentities)
        + ")";
}

// A record of `held`'s table that `other`'s table holds too: the same
// removal (the same learner, the same moment), not another one.
std::string sameRecordIn(const std::string& other, const Form& otherForm, const std::string& held, const Form& heldForm)
{
    // A match needs the identity and also removedAt, which is in milliseconds, so two removals of
    // one login at different moments stay apart.
    return "EXISTS (SELECT 1 FROM " + table(other) + " o WHERE " + removedIn("o", otherForm) + " = "
        + removedIn(held, heldForm) + " AND o.removedAt = " + held + ".removedAt)";
}

// Makes the table, or brings an earlier game's to one record per learner,
// inside the caller's transaction.
bool ensureTable(SqliteDatabase& database, std::string* error)
{
    const auto form = formIn(database, "main", error);
    if (!form) {
        return false;
    }
    // The table is already in its current form, so nothing is written.
    if (form->hasTable && form->byLearner) {
        return true;
    }
    const std::string quoted = std::string("\"") + LearnerRemovals::kTableName + "\"";
    std::string sql;
    if (form->hasTable) {
        // The older table is renamed first so the new one can take its name.
        sql = "ALTER TABLE " + quoted + " RENAME TO \"" + kEarlierTable + "\"; ";
    }
    // No key: a learner is removed once, and records an earlier game left
    // name theirs by login, several of them at other moments.
    sql += "CREATE TABLE " + quoted
        + " (login TEXT NOT NULL, removedAt INTEGER NOT NULL, learner TEXT, listed INTEGER NOT NULL DEFAULT 1);";
    // Migrated rows keep their login and moment. Their learner stays NULL and listed takes its
    // default of 1, so unlisted() never reports them.
    if (form->hasTable) {
        sql += " INSERT INTO " + quoted + " (login, removedAt) SELECT login, removedAt FROM \"" + kEarlierTable
            + "\"; DROP TABLE \"" + kEarlierTable + "\";";
    }
    // Runs as one script. A failure partway leaves the earlier statements for the caller's
    // transaction to roll back.
    return database.execute(sql, error);
}

bool insertRecord(SqliteDatabase& database, const std::string& login, const std::optional<std::string>& learner,
                  bool listed, std::string* error)
{
    SqliteStatement record = database.prepare(std::string("INSERT INTO \"") + LearnerRemovals::kTableName
                                                  + "\" (login, removedAt, learner, listed) VALUES (?1, ?2, ?3, ?4)",
                                              error);
    // The moment tells a removal from an earlier game's of the same login;
    // nothing orders by it.
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // A missing learner is stored as NULL, so removedIn reads that record by its login.
    const bool bound = record.isValid() && record.bindText(1, login) && record.bindInteger(2, now)
        && (learner ? record.bindText(3, *learner) : record.bindNull(3)) && record.bindInteger(4, listed ? 1 : 0);
    // INSERT yields no row, so Done is the only success. Any other result, such as a NOT NULL
    // failure, reports the database's message.
    if (!bound || record.step() != SqliteStatement::StepResult::Done) {
        setError(error, "the removal of a learner could not be recorded: " + database.errorMessage());
        return false;
    }
    return true;
}

bool inTransaction(SqliteDatabase& store, const std::function<bool()>& write, std::string* error)
{
    // BEGIN IMMEDIATE takes the write lock at once, so no other writer can come between write()
    // reading the table's form and its writing. If BEGIN fails, there is no transaction to roll
    // back.
    if (!store.execute("BEGIN IMMEDIATE", error)) {
        return false;
    }
    if (write() && store.execute("COMMIT", error)) {
        return true;
    }
    // Reached when write or COMMIT failed. The ROLLBACK is given no error pointer, so error keeps
    // the first reason.
    store.execute("ROLLBACK");
    return false;
}

// The learners of a query run with the copy attached as kCopySchema; the
// query is made knowing what each file holds.
std::optional<LearnerRemovals::Learners>
withCopy(SqliteDatabase& store, const std::filesystem::path& copy,
         const std::function<std::string(const Form& inStore, const Form& inCopy)>& query, std::string* error)
{
    // From here on, every path reaches the detach below.
    if (!store.attachImmutable(copy, kCopySchema, error)) {
        return std::nullopt;
    }
    std::optional<LearnerRemovals::Learners> learners;
    const auto inStore = formIn(store, "main", error);
    const auto inCopy = inStore ? formIn(store, kCopySchema, error) : std::nullopt;
    if (inStore && inCopy) {
        // From this point the result is an empty map rather than nullopt. A builder that returns
        // an empty string means there is nothing to compare.
        learners.emplace();
        const std::string sql = query(*inStore, *inCopy);
        if (!sql.empty()) {
            SqliteStatement rows = store.prepare(sql, error);
            SqliteStatement::StepResult step = SqliteStatement::StepResult::Done;
            // Rows with a NULL identity are skipped, and a NULL login becomes an empty string. The
            // map is keyed by identity, so a second record of the same learner keeps the first
            // login read.
            while (rows.isValid() && (step = rows.step()) == SqliteStatement::StepResult::Row) {
                if (auto learner = rows.columnText(0)) {
                    learners->emplace(std::move(*learner), rows.columnText(1).value_or(""));
                }
            }
            // A statement that did not prepare, or stopped on an error, discards everything
            // collected so far.
            if (!rows.isValid() || step != SqliteStatement::StepResult::Done) {
                setError(error, store.errorMessage());
                learners.reset();
            }
        }
    }
    store.detach(kCopySchema);
    return learners;
}
} // namespace

bool LearnerRemovals::upgrade(SqliteDatabase& store, std::string* error)
{
    const auto form = formIn(store, "main", error);
    if (!form) {
        return false;
    }
    // When there is no table yet, or the table already has the learner column, there is nothing to
    // upgrade.
    if (!form->hasTable || form->byLearner) {
        return true;
    }
    return inTransaction(
        store, [&] { return ensureTable(store, error); }, error);
}

void LearnerRemovals::recordWithNextSave(ManagedObjectContext& context, std::int64_t row, const std::string& login,
                                         bool listed)
{
    // Read now: the save deletes the learner's identity with her row.
    std::optional<std::string> learner;
    // With no persistent store, learner stays nullopt, so the record gets a NULL learner and is
    // read by its login.
    if (const auto& store = context.persistentStore()) {
        learner = LearnerIdentity::ofRow(store->database(), row, login);
    }
    // The lambda copies login, learner and listed because it runs later, during the save.
    // ensureTable runs on each such save, so the first removal creates the table.
    context.writeWithNextSave([login, learner, listed](SqliteDatabase& database, std::string* error) {
        return ensureTable(database, error) && insertRecord(database, login, learner, listed, error);
    });
}

bool LearnerRemovals::record(SqliteDatabase& store, const std::set<std::string>& logins, std::string* error)
{
    // With nothing to record, no transaction is opened and no table is created.
    if (logins.empty()) {
        return true;
    }
    return inTransaction(
        store,
        [&] {
            bool written = ensureTable(store, error);
            for (auto login = logins.begin(); written && login != logins.end(); ++login) {
                // Each record takes its own timestamp, no learner and listed set to 1. The loop
                // stops at the first failure, and inTransaction then rolls back.
                written = insertRecord(store, *login, std::nullopt, true, error);
            }
            return written;
        },
        error);
}

std::optional<LearnerRemovals::Learners> LearnerRemovals::since(SqliteDatabase& store,
                                                                const std::filesystem::path& copy, std::string* error)
{
    return withCopy(
        store, copy,
        [](const Form& inStore, const Form& inCopy) -> std::string {
            // A store without the table has removed no one since any copy.
            if (!inStore.hasTable) {
                return {};
            }
            // Keeps records whose learner the store no longer holds and, when the copy has a
            // table, whose exact record the copy lacks. If the copy has no table, every such
            // record counts. Example: the store records login:ana removed at 500 and holds no ana,
            // and the copy has no such record, so ana is returned.
            return "SELECT " + removedIn("r", inStore) + ", r.login FROM " + table("main") + " r WHERE "
                + removedIn("r", inStore) + " NOT IN " + learnersOf("main", inStore)
                + (inCopy.hasTable ? " AND NOT " + sameRecordIn(kCopySchema, inCopy, "r", inStore) : "");
        },
        error);
}

std::optional<LearnerRemovals::Learners>
LearnerRemovals::undoneIn(SqliteDatabase& store, const std::filesystem::path& copy, std::string* error)
{
    return withCopy(
        store, copy,
        [](const Form& inStore, const Form& inCopy) -> std::string {
            // A copy without the table records no removal that the store could have undone.
            if (!inCopy.hasTable) {
                return {};
            }
            // Takes the copy's records whose learner the copy no longer holds but the store still
            // does, and which the store itself does not record.
            return "SELECT " + removedIn("c", inCopy) + ", c.login FROM " + table(kCopySchema) + " c WHERE "
                + removedIn("c", inCopy) + " NOT IN " + learnersOf(kCopySchema, inCopy) + " AND "
                + removedIn("c", inCopy) + " IN " + learnersOf("main", inStore)
                + (inStore.hasTable ? " AND NOT " + sameRecordIn("main", inStore, "c", inCopy) : "");
        },
        error);
}

std::optional<std::set<std::string>> LearnerRemovals::unlisted(SqliteDatabase& store, std::string* error)
{
    const auto form = formIn(store, "main", error);
    if (!form) {
        return std::nullopt;
    }
    std::set<std::string> logins;
    // An earlier game's records say nothing of the list.
    if (!form->hasTable || !form->byLearner) {
        return logins;
    }
    // DISTINCT, because one login can have several unlisted records.
    SqliteStatement rows = store.prepare("SELECT DISTINCT login FROM " + table("main") + " WHERE listed = 0", error);
    SqliteStatement::StepResult step = SqliteStatement::StepResult::Done;
    while (rows.isValid() && (step = rows.step()) == SqliteStatement::StepResult::Row) {
        if (auto login = rows.columnText(0)) {
            logins.insert(std::move(*login));
        }
    }
    if (!rows.isValid() || step != SqliteStatement::StepResult::Done) {
        setError(error, store.errorMessage());
        return std::nullopt;
    }
    return logins;
}

bool LearnerRemovals::markListed(SqliteDatabase& store, const std::set<std::string>& logins, std::string* error)
{
    if (logins.empty()) {
        return true;
    }
    return inTransaction(
        store,
        [&] {
            // The statement is prepared once and reset for each login. Every unlisted record of
            // that login is marked, and a login with no such record updates no row yet still
            // succeeds.
            SqliteStatement mark =
                store.prepare("UPDATE " + table("main") + " SET listed = 1 WHERE listed = 0 AND login = ?1", error);
            for (const std::string& login : logins) {
                mark.reset();
                if (!mark.isValid() || !mark.bindText(1, login) || mark.step() != SqliteStatement::StepResult::Done) {
                    setError(error, store.errorMessage());
                    return false;
                }
            }
            return true;
        },
        error);
}

} // namespace quorvane
