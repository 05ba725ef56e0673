#pragma once
// What the version migrations ask of the skill-progress rules: summaries for
// skills a release added, switched on by grade, and stored plays measured
// again. The skill-progress folder (above this one) installs them at
// start-up; migrations that need them stay due while none are installed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/ServiceSlot.h"

#include "data/reference/GradeVsSkills.h"

namespace quorvane {

class GamePlaySkill;
class ManagedObjectContext;
class StudentSkillSummary;

class SkillProgressRules {
public:
    using Context = std::shared_ptr<ManagedObjectContext>;

    virtual ~SkillProgressRules() = default;

    // One summary per skill type of the skills with those codes (every skill
    // type when the list is empty), switched on by the learner's grade;
    // made in the context, not saved.
    virtual void bootstrapForStudent(std::int32_t studentId, const std::vector<std::string>& skillCodes,
                                     const Context& context) = 0;
    // The same, only when the learner has no summary of any of those skill
    // types; then switches the learner's summaries on by grade. Not saved.
    virtual void bootstrapForStudentIfNotExists(std::int32_t studentId, const std::vector<std::string>& skillCodes,
                                                const GradeVsSkills& gradeVsSkills, const Context& context) = 0;
    // Switches on the learner's summaries of the skills its grade teaches;
    // switches nothing off. Not saved.
    virtual void enableSkillsForStudentByGrade(std::int32_t studentId, const GradeVsSkills& gradeVsSkills,
                                               const Context& context) = 0;

    // A play-skill row's accuracy (percent, two fraction digits at most; it
    // may fall outside 0..100) and speed (candies a minute), from its counts.
    virtual double computeAccuracy(const GamePlaySkill& gamePlaySkill) = 0;
    virtual double computeSpeed(const GamePlaySkill& gamePlaySkill) = 0;
    // Brings the learner's summary up to date over the learner's recent
    // play-skill rows up to this one; the summary's new status, or nullopt
    // without a summary.
    virtual std::optional<std::string>
    computeStudentSkillSummaryAccuracy(const Context& context, const std::shared_ptr<GamePlaySkill>& gamePlaySkill,
                                       const std::shared_ptr<StudentSkillSummary>& studentSkillSummary) = 0;

    // The skill-progress folder's rules; empty until installed, and emptied
    // by installing nullptr (tests).
    static inline ServiceSlot<std::shared_ptr<SkillProgressRules>> slot;
};

} // namespace quorvane
