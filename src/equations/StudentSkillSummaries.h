#pragma once
// The skill-progress rules behind a learner's skill summaries: one summary
// per skill type, switched on when the learner's grade teaches its skill.
// Learner creation reaches it through learner data's SkillSummaryBootstrapper,
// as which the shared instance is installed at start-up; the version
// migrations through SkillProgress.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/GradeVsSkills.h"
#include "data/SkillSummaryBootstrapper.h"
#include "platform/store/Predicate.h"

namespace quorvane {

class SkillType;
class Student;

class StudentSkillSummaries : public SkillSummaryBootstrapper {
public:
    static std::shared_ptr<StudentSkillSummaries> getSharedInstance();
    // Installs the shared instance as learner data's bootstrapper.
    static void install();

    // One "NOT_STARTED" summary per skill type of the skills with those codes
    // (every skill type when the list is empty), in ascending skill-type
    // entityId with consecutive entityIds, each switched on by the learner's
    // grade; made in the context at once, not saved.
    void bootstrapForStudent(std::int32_t studentId, const std::vector<std::string>& skillCodes,
                             const std::shared_ptr<ManagedObjectContext>& context) override;

    // 1 when the learner has no grade, or its grade teaches no skill at all;
    // otherwise 1 when the grade teaches the skill type's skill, else 0.
    // The same, but only when the learner has no summary of any of those
    // skill types; then switches the learner's summaries on by grade
    // (also when no skill type matched the codes). Not saved.
    void bootstrapForStudentIfNotExists(std::int32_t studentId, const std::vector<std::string>& skillCodes,
                                        const GradeVsSkills& gradeVsSkills,
                                        const std::shared_ptr<ManagedObjectContext>& context);
    // Switches on the learner's summaries of the skills that the map lists
    // for the learner's grade; switches nothing off, and does nothing for a
    // learner without a grade or a grade the map does not list. Not saved.
    void enableSkillsForStudentByGrade(std::int32_t studentId, const GradeVsSkills& gradeVsSkills,
                                       const std::shared_ptr<ManagedObjectContext>& context);

    static std::int32_t isSkillEnabledForStudent(const std::shared_ptr<Student>& student, const SkillType& skillType);
    // The filter "skill.code in (...)" over skill types; none for no codes.
    static std::optional<Predicate> buildBootstrapStudentPredicate(const std::vector<std::string>& skillCodes);

private:
    // The skill types of those codes (all for none), by ascending entityId.
    static std::vector<std::shared_ptr<SkillType>> skillTypesFor(const std::vector<std::string>& skillCodes,
                                                                 const std::shared_ptr<ManagedObjectContext>& context);
    // One new summary per skill type, numbered after every existing one.
    static void makeSummaries(const std::shared_ptr<Student>& student,
                              const std::vector<std::shared_ptr<SkillType>>& skillTypes,
                              const std::shared_ptr<ManagedObjectContext>& context);
};

} // namespace quorvane
