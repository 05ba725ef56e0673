/*
 * Finds the learner's last ended play and the smallest numeric wanted answer among its equations,
 * and returns it inside a GamePlaySkillAnalysis. The play is fetched with a limit of one. Its
 * answers are then fetched as a single projected column and parsed here rather than in the query.
 * All store work runs inside performBlockAndWait on the default context. Without a context, the
 * analysis comes back with the answer unset.
 */
#include "equations/GamePlaySkillAnalysis.h"

#include <charconv>

#include "data/model/GamePlay.h"
#include "data/model/GamePlayEquation.h"
#include "data/model/RecordStatus.h"
#include "data/model/SkillType.h"
#include "data/model/Student.h"
#include "equations/Equation.h"
#include "platform/store/Expression.h"
#include "platform/store/KeyPath.h"
#include "platform/store/SortDescriptor.h"

namespace quorvane {

namespace {

// A whole decimal number, or none.
std::optional<int> decimalNumber(const std::string& text)
{
    int number = 0;
    // from_chars reads neither leading blanks nor a '+', so " 7" and "+7" give none. The end check
    // turns away trailing text such as "7x".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

// The numerically smallest wanted answer among the play's equations. The
// answers are stored as text, whose order would put "12" before "7", and
// blank candies carry no answer ("-1"): both are read here, not in SQL.
std::optional<int> smallestAnswerOf(std::int32_t gamePlayId, const std::shared_ptr<ManagedObjectContext>& context)
{
    std::optional<int> smallest;
    for (const auto& value : GamePlayEquation::fetchProjectedValue(
             Expression::keyPath(key(GamePlayEquation::Attributes::desiredAnswer).path()),
             key(GamePlayEquation::Relationships::gamePlay, GamePlay::kEntityIdAttribute) == gamePlayId, context)) {
        const auto answer = decimalNumber(value.stringValue());
        // Blank answers, non-numbers and NoNumber are skipped. For "12", "7" and "-1" the result
        // is 7, not the "12" that text order would give.
        if (answer && *answer != Equation::NoNumber && (!smallest || *answer < *smallest)) {
            smallest = answer;
        }
    }
    return smallest;
}

} // namespace

GamePlaySkillAnalysis::GamePlaySkillAnalysis(std::shared_ptr<SkillType> skillType, std::int32_t studentId)
    : skillTypeRecord(std::move(skillType)), student(studentId)
{}

std::vector<std::shared_ptr<GamePlay>>
GamePlaySkillAnalysis::getGamePlayToConsiderFor(std::int32_t studentId,
                                                const std::shared_ptr<ManagedObjectContext>& context)
{
    // The play must belong to the learner and be PLAY_ENDED. It is sorted on entityId with the
    // false flag, and the limit of 1 means at most one play is returned.
    return GamePlay::fetchWithPredicate(key(GamePlay::Relationships::student, Student::kEntityIdAttribute) == studentId
                                            && key(GamePlay::Attributes::status) == RecordStatus::PLAY_ENDED,
                                        SortDescriptor(key(GamePlay::kEntityIdAttribute), false), context, 1);
}

GamePlaySkillAnalysis
GamePlaySkillAnalysis::findLastGamePlaySkillAnalysisFor(const std::shared_ptr<SkillType>& skillType,
                                                        std::int32_t studentId)
{
    GamePlaySkillAnalysis analysis(skillType, studentId);
    const auto context = GamePlay::defaultContext();
    // With no default context the analysis is returned with no answer set.
    if (!context) {
        return analysis;
    }
    // The block runs synchronously, so capturing analysis and context by reference is valid until
    // it returns.
    context->performBlockAndWait([&] {
        const auto plays = getGamePlayToConsiderFor(studentId, context);
        // A play without an entityId cannot be matched to its equations, so the answer stays
        // unset.
        if (plays.empty() || !plays.front()->entityId()) {
            return;
        }
        analysis.setLastSessionMinAnswer(smallestAnswerOf(*plays.front()->entityId(), context));
    });
    return analysis;
}

} // namespace quorvane
