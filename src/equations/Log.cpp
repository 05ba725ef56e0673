#include "equations/Log.h"

#include <cstdint>

#include "data/GamePlay.h"
#include "data/GamePlaySkill.h"
#include "data/RecordStatus.h"
#include "data/Skill.h"
#include "data/SkillType.h"
#include "data/Student.h"
#include "data/StudentSkillSummary.h"
#include "platform/store/KeyPath.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/SortDescriptor.h"

namespace quorvane {

Log& Log::getSharedInstance()
{
    static Log instance;
    return instance;
}

std::optional<std::string> Log::computeStudentSkillSummaryAccuracy(
    const std::shared_ptr<ManagedObjectContext>& context, const std::shared_ptr<GamePlaySkill>& gamePlaySkill,
    const std::shared_ptr<StudentSkillSummary>& studentSkillSummary)
{
    if (!studentSkillSummary || !gamePlaySkill)
        return std::nullopt;
    const auto skillType = gamePlaySkill->skillType();
    const auto play = gamePlaySkill->gamePlay();
    const auto student = play ? play->student() : nullptr;
    const auto skill = skillType ? skillType->skill() : nullptr;
    const std::int32_t considered = skill ? skill->lastNAnswerToConsider().value_or(0) : 0;

    if (skillType && play && student) {
        const auto recent = GamePlaySkill::fetchWithPredicate(
            key("skillType.entityId") == skillType->entityId() && key("gamePlay.status") != RecordStatus::PLAY_ABORTED
                && key("gamePlay.entityId") <= play->entityId()
                && key("gamePlay.student.entityId") == student->entityId(),
            SortDescriptor("entityId", false), context, considered > 0 ? static_cast<std::size_t>(considered) : 0);
        if (!recent.empty()) {
            double speed = 0.0;
            double accuracy = 0.0;
            for (const auto& row : recent) {
                speed += row->speed().value_or(0.0);
                accuracy += row->accuracy().value_or(0.0);
            }
            studentSkillSummary->setSpeed(speed / static_cast<double>(recent.size()));
            studentSkillSummary->setAccuracy(accuracy / static_cast<double>(recent.size()));
        }
    }

    std::string status = RecordStatus::IN_PROGRESS;
    // Without its skill a skill type has no minimums to reach.
    if (skill && studentSkillSummary->accuracy().value_or(0.0) >= skill->minAccuracy().value_or(0.0)
        && studentSkillSummary->correctAnswers().value_or(0) >= skill->minCorrectAnswers().value_or(0))
        status = RecordStatus::COMPLETED;
    studentSkillSummary->setStatus(status);
    return status;
}

} // namespace quorvane
