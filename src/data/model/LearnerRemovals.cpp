#include "data/model/LearnerRemovals.h"

#include <chrono>

#include "platform/store/ManagedObjectContext.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"

namespace quorvane {

void LearnerRemovals::recordWithNextSave(ManagedObjectContext& context, const std::string& login)
{
    context.writeWithNextSave([login](SqliteDatabase& database, std::string* error) {
        if (!database.execute(std::string("CREATE TABLE IF NOT EXISTS \"") + kTableName
                                  + "\" (login TEXT PRIMARY KEY NOT NULL, removedAt INTEGER NOT NULL)",
                              error)) {
            return false;
        }
        SqliteStatement record = database.prepare(
            std::string("INSERT OR REPLACE INTO \"") + kTableName + "\" (login, removedAt) VALUES (?1, ?2)", error);
        const auto now =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        if (!record.isValid() || !record.bindText(1, login) || !record.bindInteger(2, now)
            || record.step() != SqliteStatement::StepResult::Done) {
            if (error) {
                *error = "the removal of a learner could not be recorded: " + database.errorMessage();
            }
            return false;
        }
        return true;
    });
}

std::set<std::string> LearnerRemovals::of(SqliteDatabase& database, std::int64_t sinceMilliseconds)
{
    std::set<std::string> logins;
    // A store no removal touched has no such table: nothing was removed.
    SqliteStatement removed =
        database.prepare(std::string("SELECT r.login FROM main.\"") + kTableName
                         + "\" r WHERE r.removedAt > ?1 AND NOT EXISTS (SELECT 1 FROM main.Student "
                           "s WHERE s.login = r.login)");
    if (removed.isValid()) {
        removed.bindInteger(1, sinceMilliseconds);
    }
    while (removed.isValid() && removed.step() == SqliteStatement::StepResult::Row) {
        if (auto login = removed.columnText(0)) {
            logins.insert(std::move(*login));
        }
    }
    return logins;
}

} // namespace quorvane
