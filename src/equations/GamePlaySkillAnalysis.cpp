#include "equations/GamePlaySkillAnalysis.h"

#include <charconv>

#include "data/GamePlay.h"
#include "data/GamePlayEquation.h"
#include "data/RecordStatus.h"
#include "data/SkillType.h"
#include "platform/store/Expression.h"
#include "platform/store/KeyPath.h"
#include "platform/store/SortDescriptor.h"

namespace quorvane {

namespace {

// A whole decimal number, or none.
std::optional<int> decimalNumber(const std::string& text)
{
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

} // namespace

GamePlaySkillAnalysis::GamePlaySkillAnalysis(std::shared_ptr<SkillType> skillType, std::int32_t studentId)
    : skillTypeRecord(std::move(skillType)), student(studentId)
{
}

std::vector<std::shared_ptr<GamePlay>>
GamePlaySkillAnalysis::getGamePlayToConsiderFor(std::int32_t studentId,
                                                const std::shared_ptr<ManagedObjectContext>& context)
{
    return GamePlay::fetchWithPredicate(
        key("student.entityId") == studentId && key("status") == RecordStatus::PLAY_ENDED,
        SortDescriptor("entityId", false), context, 1);
}

GamePlaySkillAnalysis GamePlaySkillAnalysis::findLastGamePlaySkillAnalysisFor(const std::shared_ptr<SkillType>& skillType,
                                                                              std::int32_t studentId)
{
    GamePlaySkillAnalysis analysis(skillType, studentId);
    const auto context = GamePlay::defaultContext();
    if (!context)
        return analysis;
    context->performBlockAndWait([&] {
        const auto plays = getGamePlayToConsiderFor(studentId, context);
        if (plays.empty() || !plays.front()->entityId())
            return;
        const auto smallest = GamePlayEquation::fetchAggrigatedValue(
            Expression::min("desiredAnswer"), key("gamePlay.entityId") == *plays.front()->entityId(), context);
        if (smallest)
            analysis.setLastSessionMinAnswer(decimalNumber(smallest->stringValue()));
    });
    return analysis;
}

} // namespace quorvane
