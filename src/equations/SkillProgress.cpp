/*
 * Implements the SkillProgressRules interface by forwarding each call unchanged and keeping no
 * state of its own. Bootstrap and grade switching go to the shared StudentSkillSummaries instance,
 * and the accuracy and speed of a play-skill row go to GamePlaySkillMeasures. The summary
 * judgement goes to the shared Log, so context handling and any needed call order are those of the
 * targets.
 */
#include "equations/SkillProgress.h"

#include "equations/GamePlaySkillMeasures.h"
#include "equations/Log.h"
#include "equations/StudentSkillSummaries.h"

namespace quorvane {

void SkillProgress::bootstrapForStudent(std::int32_t studentId, const std::vector<std::string>& skillCodes,
                                        const Context& context)
{
    // Summaries are made for every skill type whose skill's code is listed; an empty list selects
    // every skill type.
    StudentSkillSummaries::getSharedInstance()->bootstrapForStudent(studentId, skillCodes, context);
}

void SkillProgress::bootstrapForStudentIfNotExists(std::int32_t studentId, const std::vector<std::string>& skillCodes,
                                                   const GradeVsSkills& gradeVsSkills, const Context& context)
{
    // Makes nothing when the learner already has a summary for any of the selected skill types.
    StudentSkillSummaries::getSharedInstance()->bootstrapForStudentIfNotExists(studentId, skillCodes, gradeVsSkills,
                                                                               context);
}

void SkillProgress::enableSkillsForStudentByGrade(std::int32_t studentId, const GradeVsSkills& gradeVsSkills,
                                                  const Context& context)
{
    StudentSkillSummaries::getSharedInstance()->enableSkillsForStudentByGrade(studentId, gradeVsSkills, context);
}

double SkillProgress::computeAccuracy(const GamePlaySkill& gamePlaySkill)
{
    return GamePlaySkillMeasures::computeAccuracy(gamePlaySkill);
}

double SkillProgress::computeSpeed(const GamePlaySkill& gamePlaySkill)
{
    return GamePlaySkillMeasures::computeSpeed(gamePlaySkill);
}

std::optional<std::string>
SkillProgress::computeStudentSkillSummaryAccuracy(const Context& context,
                                                  const std::shared_ptr<GamePlaySkill>& gamePlaySkill,
                                                  const std::shared_ptr<StudentSkillSummary>& studentSkillSummary)
{
    // Log is reached by reference to its process-wide instance, while StudentSkillSummaries hands
    // out a shared_ptr.
    return Log::getSharedInstance().computeStudentSkillSummaryAccuracy(context, gamePlaySkill, studentSkillSummary);
}

} // namespace quorvane
