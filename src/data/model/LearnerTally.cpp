/*
 * Counts saved answers per learner and compares a store with a copy of its file. of builds a tally
 * keyed by learner identity, and lostSince and lessThan compare two tallies. missingFrom attaches
 * the copy and lists the copy's learners that the store lacks. It then walks both answer tables in
 * row order to find out whether any of the copy's answers are absent from the store. Only then
 * does it compute a set difference and fresh tallies of both files to size what is missing.
 * lostSince and missingFrom both leave out learners in the removed map.
 */
#include "data/model/LearnerTally.h"

#include <algorithm>
#include <functional>
#include <iterator>

#include "platform/store/ErrorOut.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStatement.h"

namespace quorvane {

std::optional<LearnerTally> LearnerTally::of(SqliteDatabase& database, std::string* error)
{
    LearnerTally tally;
    // Maps a Student row key to its learner key, so that each GameLog count goes to the learner it
    // names.
    std::map<std::int64_t, std::string> keyOf;
    const auto identities = LearnerIdentity::isIn(database, "main", error);
    if (!identities) {
        return std::nullopt;
    }
    SqliteStatement learners = database.prepare("SELECT s.pk, " + LearnerIdentity::of("s") + ", s.login FROM"
                                                    + LearnerIdentity::from("main", "s", *identities),
                                                error);
    if (!learners.isValid()) {
        return std::nullopt;
    }
    SqliteStatement::StepResult step;
    while ((step = learners.step()) == SqliteStatement::StepResult::Row) {
        const std::int64_t pk = learners.columnInteger(0);
        const std::string key = learners.columnText(1).value_or("#" + std::to_string(pk));
        keyOf[pk] = key;
        // Every learner starts at zero, so a learner with no answers still appears in both maps.
        tally.answers.emplace(key, 0);
        tally.logins.emplace(key, learners.columnText(2).value_or(""));
    }
    if (step != SqliteStatement::StepResult::Done) {
        setError(error, database.errorMessage());
        return std::nullopt;
    }
    const auto add = [&](SqliteStatement& counts) {
        while ((step = counts.step()) == SqliteStatement::StepResult::Row) {
            // A NULL or unknown student goes to kNoLearner, so the counts add up to every answer
            // read. The shared step variable shows afterwards whether the walk ended in Done.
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
    // The LEFT JOINs keep answers whose play skill or play is missing; they group under a NULL
    // student. Example: 3 answers naming row 5, 2 unnamed answers in a play of row 5 and 1 answer
    // without a play give that learner 5 and kNoLearner 1.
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
    // The file is opened immutable, and a file that cannot be opened gives nullopt.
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

std::vector<std::string> LearnerTally::lostSince(const LearnerTally& older,
                                                 const LearnerIdentity::Learners& removed) const
{
    std::vector<std::string> lost;
    for (const auto& [learner, count] : older.answers) {
        const auto here = answers.find(learner);
        // A learner absent here counts as lost even with zero answers in older, while an absent
        // kNoLearner counts only if older had answers under it. Example: older {A:4, B:0} and this
        // {A:3} give A and B.
        const bool less = here == answers.end() ? learner != kNoLearner || count > 0 : here->second < count;
        if (less && !removed.contains(learner)) {
            lost.push_back(learner);
        }
    }
    return lost;
}

namespace {
// Each answer of a schema as what it is, whatever its row number: a copy
// migrated since may number its rows otherwise. Its learner by login, read
// with the answer's row: a login names one learner in a file, and a
// learner of the copy that the store lacks, or holds fewer answers of, is
// found by identity besides (an identity read for each answer made this
// half again as slow).
std::string answersOf(const std::string& schema)
{
    return "SELECT s.login AS who, p.startDate, g.equation, g.desiredAnswer, g.result, g.duration FROM " + schema
        + ".GameLog g JOIN " + schema + ".GamePlaySkill k ON k.pk = g.gamePlaySkill JOIN " + schema
        + ".GamePlay p ON p.pk = k.gamePlay JOIN " + schema + ".Student s ON s.pk = p.student";
}
} // namespace

std::optional<LearnerTally::MissingByLearner> LearnerTally::missingFrom(SqliteDatabase& store,
                                                                        const std::filesystem::path& copy,
                                                                        const LearnerIdentity::Learners& removed,
                                                                        std::string* error)
{
    static constexpr const char* kCopy = "behindcopy";
    if (!store.attachImmutable(copy, kCopy, error)) {
        return std::nullopt;
    }
    MissingByLearner missing;
    bool read = true;
    // Runs one query and hands each row on. Any failure clears read, which every later step
    // checks, so the copy still gets detached.
    const auto run = [&](const std::string& sql, const std::function<void(SqliteStatement&)>& row) {
        SqliteStatement statement = store.prepare(sql, error);
        SqliteStatement::StepResult step = SqliteStatement::StepResult::Done;
        while (statement.isValid() && (step = statement.step()) == SqliteStatement::StepResult::Row) {
            row(statement);
        }
        if (!statement.isValid() || step != SqliteStatement::StepResult::Done) {
            setError(error, store.errorMessage());
            read = false;
        }
    };
    const auto storeIdentities = LearnerIdentity::isIn(store, "main", error);
    const auto copyIdentities = storeIdentities ? LearnerIdentity::isIn(store, kCopy, error) : std::nullopt;
    read = copyIdentities.has_value();
    if (read) {
        // Takes the copy's learners that have a login and whose identity matches no Student row of
        // the store. Each enters missing with zero answers so far.
        run("SELECT " + LearnerIdentity::of("c") + ", c.login FROM" + LearnerIdentity::from(kCopy, "c", *copyIdentities)
                + " WHERE c.login IS NOT NULL AND " + LearnerIdentity::of("c") + " NOT IN (SELECT "
                + LearnerIdentity::of("m") + " FROM" + LearnerIdentity::from("main", "m", *storeIdentities) + ")",
            [&](SqliteStatement& row) {
                missing.emplace(row.columnText(0).value_or(""), Missing{row.columnText(1).value_or(""), 0});
            });
    }
    // Rows of one lineage keep their numbers: a store that holds each of the
    // copy's answers at its own row is ahead, and nothing more is read. Both
    // tables are walked once in row order, side by side.
    bool anyElsewhere = false;
    if (read) {
        static constexpr const char* kAnswerColumns =
            "SELECT pk, gamePlaySkill, equation, desiredAnswer, result, duration FROM ";
        // Both walks go in ascending pk, and the store's cursor only moves forward, so each table
        // is read at most once.
        SqliteStatement copied = store.prepare(std::string(kAnswerColumns) + kCopy + ".GameLog ORDER BY pk", error);
        SqliteStatement held = store.prepare(std::string(kAnswerColumns) + "main.GameLog ORDER BY pk", error);
        if (!copied.isValid() || !held.isValid()) {
            read = false;
        }
        SqliteStatement::StepResult inCopy = SqliteStatement::StepResult::Done;
        SqliteStatement::StepResult inStore = read ? held.step() : SqliteStatement::StepResult::Done;
        while (read && !anyElsewhere && (inCopy = copied.step()) == SqliteStatement::StepResult::Row) {
            const std::int64_t row = copied.columnInteger(0);
            // Store rows that the copy lacks are skipped, so extra rows in the store never mark
            // the store as behind.
            while (inStore == SqliteStatement::StepResult::Row && held.columnInteger(0) < row) {
                inStore = held.step();
            }
            // Set when the copy's row is absent from the store or differs in any of the five
            // compared columns, which ends the walk. Example: copy pks 1, 2 and 4 against store
            // pks 1 to 5, all alike, leave it false.
            anyElsewhere = inStore != SqliteStatement::StepResult::Row || held.columnInteger(0) != row;
            for (int column = 1; column < 6 && !anyElsewhere; ++column) {
                anyElsewhere = !(copied.columnValue(column) == held.columnValue(column));
            }
        }
        // When no difference was found, the copy must have reached Done and the store must have
        // stopped on a row or on Done; anything else is a read error.
        if (read && !anyElsewhere
            && (inCopy != SqliteStatement::StepResult::Done
                || (inStore != SqliteStatement::StepResult::Row && inStore != SqliteStatement::StepResult::Done))) {
            setError(error, store.errorMessage());
            read = false;
        }
    }
    // The copy's answers the store holds none of, by the copy's login.
    std::map<std::string, std::int64_t> otherwiseByLogin;
    if (read && anyElsewhere) {
        // EXCEPT compares answers by content and login, not by row number, and drops duplicates.
        // The counts are grouped by the copy's login.
        run("SELECT who, count(*) FROM (" + answersOf(kCopy) + " EXCEPT " + answersOf("main") + ") GROUP BY who",
            [&](SqliteStatement& row) { otherwiseByLogin[row.columnText(0).value_or("")] += row.columnInteger(1); });
    }
    store.detach(kCopy);
    // The copy is detached before this check, so a failed read still releases it.
    if (!read) {
        return std::nullopt;
    }
    if (anyElsewhere || !missing.empty()) {
        // Fewer answers of a learner, however alike (a set compares what
        // they are, not how many).
        const auto now = of(store, error);
        // The copy is opened again on its own, after the detach, so that it can be tallied in
        // full.
        const auto before = ofFile(copy, error);
        if (!now || !before) {
            return std::nullopt;
        }
        // Maps a copy login to a copy learner; emplace keeps the first learner seen for each
        // login.
        std::map<std::string, std::string> learnerOfLogin;
        for (const auto& [learner, login] : before->logins) {
            learnerOfLogin.emplace(login, learner);
        }
        for (const auto& [login, count] : otherwiseByLogin) {
            const auto learner = learnerOfLogin.find(login);
            // A login from the EXCEPT that no copy learner has goes under kNoLearner.
            missing[learner == learnerOfLogin.end() ? std::string(kNoLearner) : learner->second].answers += count;
        }
        for (const std::string& learner : now->lessThan(*before)) {
            const auto here = now->answers.find(learner);
            // at() cannot miss, because lessThan only returns learners from before's tally.
            // Example: the EXCEPT found 2 for A while the copy counts 10 and the store 7, so fewer
            // is 3 and A's count becomes 3, the larger of the two.
            const std::int64_t fewer = before->answers.at(learner) - (here == now->answers.end() ? 0 : here->second);
            auto& count = missing.try_emplace(learner).first->second.answers;
            count = std::max(count, fewer);
        }
        for (auto& [learner, what] : missing) {
            // Learners found only through the counts have no login yet, so they take the copy's.
            if (const auto known = before->logins.find(learner); what.login.empty() && known != before->logins.end()) {
                what.login = known->second;
            }
        }
    }
    for (auto entry = missing.begin(); entry != missing.end();) {
        // Learners known to be removed are dropped here, whichever step added them.
        entry = removed.contains(entry->first) ? missing.erase(entry) : std::next(entry);
    }
    return missing;
}

} // namespace quorvane
