#pragma once
// This folder's skill-progress rules as learner data reaches them: the
// summaries' bootstrap and switching by grade (StudentSkillSummaries), the
// play measures (GamePlaySkillMeasures) and the summary judgement (Log).
// EquationsRegistration::registerAll() installs them for learner creation and
// the version migrations, before the store is opened.
#include <memory>

#include "data/services/SkillProgressRules.h"

namespace quorvane {

class SkillProgress : public SkillProgressRules {
public:
    void bootstrapForStudent(std::int32_t studentId, const std::vector<std::string>& skillCodes,
                             const Context& context) override;
    void bootstrapForStudentIfNotExists(std::int32_t studentId, const std::vector<std::string>& skillCodes,
                                        const GradeVsSkills& gradeVsSkills, const Context& context) override;
    void enableSkillsForStudentByGrade(std::int32_t studentId, const GradeVsSkills& gradeVsSkills,
                                       const Context& context) override;
    double computeAccuracy(const GamePlaySkill& gamePlaySkill) override;
    double computeSpeed(const GamePlaySkill& gamePlaySkill) override;
    std::optional<std::string>
    computeStudentSkillSummaryAccuracy(const Context& context, const std::shared_ptr<GamePlaySkill>& gamePlaySkill,
                                       const std::shared_ptr<StudentSkillSummary>& studentSkillSummary) override;
};

} // namespace quorvane
