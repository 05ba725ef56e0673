#include "data/migrations/LearnerAnswerOrderMigration.h"

#include <string_view>

#include "platform/store/SqliteDatabase.h"
#include "platform/store/StoreSchema.h"

namespace quorvane {

namespace {
// Columns first, then the copies: the answers' learner comes from their play
// skill's, so the play skills are filled before the answers.
constexpr std::string_view kSteps[] = {
    "ALTER TABLE \"GamePlaySkill\" ADD COLUMN \"student\" INTEGER",
    "ALTER TABLE \"GameLog\" ADD COLUMN \"student\" INTEGER",
    "ALTER TABLE \"GameLog\" ADD COLUMN \"skillType\" INTEGER",
    "UPDATE \"GamePlaySkill\" SET \"student\" = "
    "(SELECT \"student\" FROM \"GamePlay\" WHERE \"GamePlay\".\"pk\" = \"GamePlaySkill\".\"gamePlay\")",
    "UPDATE \"GameLog\" SET "
    "\"student\" = (SELECT \"student\" FROM \"GamePlaySkill\" WHERE \"GamePlaySkill\".\"pk\" = "
    "\"GameLog\".\"gamePlaySkill\"), "
    "\"skillType\" = (SELECT \"skillType\" FROM \"GamePlaySkill\" WHERE \"GamePlaySkill\".\"pk\" = "
    "\"GameLog\".\"gamePlaySkill\")",
};
constexpr std::string_view kIndexStatement = "CREATE INDEX IF NOT EXISTS";
} // namespace

bool LearnerAnswerOrderMigration::apply(SqliteDatabase& database, const ManagedObjectModel& model, std::string* error)
{
    for (const std::string_view step : kSteps) {
        if (!database.execute(step, error)) {
            return false;
        }
    }
    // Every index of the new model, made only where it is missing: a migrated
    // store ends with the same indexes as a store made at this version.
    for (const std::string& statement : StoreSchema::createStatements(model)) {
        if (statement.starts_with(kIndexStatement) && !database.execute(statement, error)) {
            return false;
        }
    }
    return true;
}

} // namespace quorvane
