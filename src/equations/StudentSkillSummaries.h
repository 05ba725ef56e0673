#pragma once
// The skill-progress rules behind a learner's skill summaries: one summary
// per skill type, switched on when the learner's grade teaches its skill.
// Learner creation reaches it through learner data's SkillSummaryBootstrapper,
// as which the shared instance is installed at start-up.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    static std::int32_t isSkillEnabledForStudent(const std::shared_ptr<Student>& student, const SkillType& skillType);
    // The filter "skill.code in (...)" over skill types; none for no codes.
    static std::optional<Predicate> buildBootstrapStudentPredicate(const std::vector<std::string>& skillCodes);
};

} // namespace quorvane
