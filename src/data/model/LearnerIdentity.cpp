/*
 * Installs and reads the identity each learner gets beside the Student table. install checks the
 * main schema for the table and both triggers and creates them only when one is absent, in one
 * immediate transaction. From then on the store fills and empties the table itself as Student rows
 * are inserted and deleted. of, from and joinedTo build SQL fragments that fall back to the login,
 * or to '#' and the row key, when no identity row exists. ofRow gives the same answer for a single
 * row read directly.
 */
#include "data/model/LearnerIdentity.h"

#include <spdlog/spdlog.h>

#include "platform/store/ErrorOut.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"

namespace quorvane {

namespace {
// install and isInstalled both look the triggers up by these names, so they must stay the same in
// both.
constexpr const char* kGivenTrigger = "LearnerIdentityGiven";
constexpr const char* kTakenTrigger = "LearnerIdentityTaken";

// Whether the table and both triggers are in the store already.
std::optional<bool> isInstalled(SqliteDatabase& store, std::string* error)
{
    // Only main is searched: one table plus two triggers makes 3. Any other count, such as 2 when
    // a trigger was dropped, makes install run again.
    SqliteStatement found =
        store.prepare("SELECT count(*) FROM main.sqlite_master WHERE (type = 'table' AND name = ?1) "
                      "OR (type = 'trigger' AND name IN (?2, ?3))",
                      error);
    if (!found.isValid() || !found.bindText(1, LearnerIdentity::kTableName) || !found.bindText(2, kGivenTrigger)
        || !found.bindText(3, kTakenTrigger) || found.step() != SqliteStatement::StepResult::Row) {
        setError(error, store.errorMessage());
        return std::nullopt;
    }
    return found.columnInteger(0) == 3;
}
} // namespace

bool LearnerIdentity::install(SqliteDatabase& store, std::string* error)
{
    const auto installed = isInstalled(store, error);
    if (!installed) {
        return false;
    }
    if (*installed) {
        return true;
    }
    // Each learner gets randomblob(16) hex-encoded and lowered, which is 32 lowercase hex
    // characters.
    const std::string table = std::string("\"") + kTableName + "\"";
    // A row left for a key (a learner deleted by a program that dropped the
    // triggers) is replaced: the new learner is someone else.
    const std::string sql = "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS " + table
        + " (student INTEGER PRIMARY KEY, identity TEXT NOT NULL); CREATE TRIGGER IF NOT EXISTS \"" + kGivenTrigger
        + "\" AFTER INSERT ON \"Student\" BEGIN INSERT OR REPLACE INTO " + table
        + " (student, identity) VALUES (new.pk, lower(hex(randomblob(16)))); END; CREATE TRIGGER IF NOT EXISTS \""
        + kTakenTrigger + "\" AFTER DELETE ON \"Student\" BEGIN DELETE FROM " + table
        + " WHERE student = old.pk; END; COMMIT;";
    // The whole script goes in one execute call. IF NOT EXISTS skips whatever part is already
    // present when only some were missing.
    if (store.execute(sql, error)) {
        return true;
    }
    // A statement failing after BEGIN leaves the transaction open, and rolling back also undoes a
    // table created before a trigger failed. If BEGIN itself failed, nothing is open.
    if (store.isInTransaction()) {
        store.execute("ROLLBACK");
    }
    return false;
}

std::optional<bool> LearnerIdentity::isIn(SqliteDatabase& database, const std::string& schema, std::string* error)
{
    // The schema is concatenated because an identifier cannot be bound; only the table name is a
    // parameter.
    SqliteStatement found = database.prepare(
        "SELECT EXISTS (SELECT 1 FROM " + schema + ".sqlite_master WHERE type = 'table' AND name = ?1)", error);
    if (!found.isValid() || !found.bindText(1, kTableName) || found.step() != SqliteStatement::StepResult::Row) {
        setError(error, database.errorMessage());
        return std::nullopt;
    }
    return found.columnInteger(0) != 0;
}

std::string LearnerIdentity::of(const std::string& alias)
{
    // The values are tried in order. For alias s with no identity row and login ana this yields
    // login:ana; with the login NULL too and pk 12 it yields #12. The join must be named alias
    // plus _id, as joinedTo names it.
    return "coalesce(" + alias + "_id.identity, '" + kByLoginPrefix + "' || " + alias + ".login, '#' || " + alias
        + ".pk)";
}

std::string LearnerIdentity::from(const std::string& schema, const std::string& alias, bool schemaHasTable)
{
    return " " + schema + ".Student " + alias + joinedTo(schema, alias, schemaHasTable);
}

std::string LearnerIdentity::joinedTo(const std::string& schema, const std::string& alias, bool schemaHasTable)
{
    if (!schemaHasTable) {
        // A one-row subquery joined ON 0 never matches, so alias_id.identity exists but is always
        // NULL, and of() falls through to the login.
        return " LEFT JOIN (SELECT NULL AS identity) " + alias + "_id ON 0";
    }
    return " LEFT JOIN " + schema + ".\"" + kTableName + "\" " + alias + "_id ON " + alias + "_id.student = " + alias
        + ".pk";
}

std::string LearnerIdentity::ofRow(SqliteDatabase& store, std::int64_t row, const std::string& login)
{
    std::string error;
    // Only main is read. No table, no row or a failed read all end in the login's identity. A
    // warning is logged only when a read failed, because error stays empty otherwise.
    const auto hasTable = isIn(store, "main", &error);
    if (hasTable && *hasTable) {
        SqliteStatement identity =
            store.prepare(std::string("SELECT identity FROM \"") + kTableName + "\" WHERE student = ?1", &error);
        if (identity.isValid() && identity.bindInteger(1, row)) {
            const auto step = identity.step();
            if (step == SqliteStatement::StepResult::Row) {
                if (auto given = identity.columnText(0)) {
                    return *given;
                }
            } else if (step != SqliteStatement::StepResult::Done) {
                error = store.errorMessage();
            }
        }
    }
    if (!error.empty()) {
        spdlog::warn("The identity of a learner could not be read ({}); her login stands for it", error);
    }
    return byLogin(login);
}

} // namespace quorvane
