#include "data/model/LearnerTally.h"

#include "platform/store/ErrorOut.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"

namespace quorvane {

std::optional<LearnerTally> LearnerTally::of(SqliteDatabase& database, std::string* error)
{
    LearnerTally tally;
    std::map<std::int64_t, std::string> keyOf;
    SqliteStatement learners = database.prepare("SELECT pk, login FROM Student", error);
    if (!learners.isValid()) {
        return std::nullopt;
    }
    SqliteStatement::StepResult step;
    while ((step = learners.step()) == SqliteStatement::StepResult::Row) {
        const std::int64_t pk = learners.columnInteger(0);
        const std::string key = learners.columnText(1).value_or("#" + std::to_string(pk));
        keyOf[pk] = key;
        tally.answers.emplace(key, 0);
    }
    if (step != SqliteStatement::StepResult::Done) {
        setError(error, database.errorMessage());
        return std::nullopt;
    }
    const auto add = [&](SqliteStatement& counts) {
        while ((step = counts.step()) == SqliteStatement::StepResult::Row) {
            const auto known = counts.columnIsNull(0) ? keyOf.end() : keyOf.find(counts.columnInteger(0));
            tally.answers[known == keyOf.end() ? kNoLearner : known->second] += counts.columnInteger(1);
        }
        if (step != SqliteStatement::StepResult::Done) {
            setError(error, database.errorMessage());
            return false;
        }
        return true;
    };
    // An answer names its learner itself from model version 7 on (counted
    // on its index, a tenth of the time of following every answer's play),
    // and through its play before.
    SqliteStatement named =
        database.prepare("SELECT student, count(*) FROM GameLog WHERE student IS NOT NULL GROUP BY student");
    if (named.isValid() && !add(named)) {
        return std::nullopt;
    }
    SqliteStatement throughPlay = database.prepare(
        std::string("SELECT p.student AS who, count(*) FROM GameLog g LEFT JOIN GamePlaySkill k ON k.pk = "
                    "g.gamePlaySkill LEFT JOIN GamePlay p ON p.pk = k.gamePlay")
            + (named.isValid() ? " WHERE g.student IS NULL" : "") + " GROUP BY who",
        error);
    if (!throughPlay.isValid() || !add(throughPlay)) {
        return std::nullopt;
    }
    return tally;
}

std::optional<LearnerTally> LearnerTally::ofFile(const std::filesystem::path& file, std::string* error)
{
    auto database = SqliteDatabase::open(file, SqliteDatabase::OpenMode::Immutable, error);
    return database ? of(*database, error) : std::nullopt;
}

std::int64_t LearnerTally::totalAnswers() const
{
    std::int64_t total = 0;
    for (const auto& [learner, count] : answers) {
        total += count;
    }
    return total;
}

std::vector<std::string> LearnerTally::lessThan(const LearnerTally& older) const
{
    return lostSince(older, {});
}

std::vector<std::string> LearnerTally::lostSince(const LearnerTally& older, const std::set<std::string>& removed) const
{
    std::vector<std::string> lost;
    for (const auto& [learner, count] : older.answers) {
        const auto here = answers.find(learner);
        const bool less = here == answers.end() ? learner != kNoLearner || count > 0 : here->second < count;
        if (less && !removed.contains(learner)) {
            lost.push_back(learner);
        }
    }
    return lost;
}

} // namespace quorvane
