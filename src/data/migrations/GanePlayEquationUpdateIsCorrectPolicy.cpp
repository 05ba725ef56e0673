/*
 * Derives each GamePlayEquation row's isCorrect value during a migration.
 * createDestinationInstances checks the mapping's model version, reads every row's key and verdict
 * from isCorrect in one SELECT pass, then writes them back through one UPDATE statement that is
 * reused for each row. If any database step fails it returns false, with the reason in error when
 * one is given.
 */
#include "data/migrations/GanePlayEquationUpdateIsCorrectPolicy.h"

#include <cstdint>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/store/SqliteDatabase.h"

namespace quorvane {

bool GanePlayEquationUpdateIsCorrectPolicy::isCorrect(const std::optional<std::string>& answer,
                                                      const std::optional<std::string>& desiredAnswer)
{
    return answer && desiredAnswer && *answer == *desiredAnswer;
}

bool GanePlayEquationUpdateIsCorrectPolicy::createDestinationInstances(SqliteDatabase& database,
                                                                       std::string* error) const
{
    spdlog::info("The model version: {}", modelVersion ? std::to_string(*modelVersion) : std::string("(null)"));
    // An absent model version never equals 6, so a null mapping leaves the rows untouched and
    // still succeeds.
    if (modelVersion != kDerivingModelVersion) {
        return true;
    }

    // Read first, then write, so the updates never disturb the scan.
    std::vector<std::pair<std::int64_t, bool>> derived;
    {
        SqliteStatement rows =
            database.prepare("SELECT \"pk\", \"answer\", \"desiredAnswer\" FROM \"GamePlayEquation\"", error);
        for (;;) {
            const auto step = rows.step();
            if (step == SqliteStatement::StepResult::Done) {
                break;
            }
            if (step == SqliteStatement::StepResult::Error) {
                if (error) {
                    *error = "could not read the equations: " + database.errorMessage();
                }
                return false;
            }
            // A row whose answer or desired answer is null is stored as 0, not left null.
            derived.emplace_back(rows.columnInteger(0), isCorrect(rows.columnText(1), rows.columnText(2)));
        }
    }
    SqliteStatement update =
        database.prepare("UPDATE \"GamePlayEquation\" SET \"isCorrect\" = ? WHERE \"pk\" = ?", error);
    for (const auto& [key, correct] : derived) {
        update.bindInteger(1, correct ? 1 : 0);
        update.bindInteger(2, key);
        if (!update.execute()) {
            if (error) {
                *error = "could not update the equations: " + database.errorMessage();
            }
            return false;
        }
        // Resetting after each row lets the next bindings run the statement afresh; an empty table
        // writes nothing and returns true.
        update.reset();
    }
    return true;
}

} // namespace quorvane
