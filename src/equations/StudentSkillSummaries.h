#pragma once
// The skill-progress rules behind a learner's skill summaries: one summary
// per skill type, switched on when the learner's grade teaches its skill or
// when a parent switches the skill on. Learner creation reaches it through
// learner data's SkillSummaryBootstrapper, as which the shared instance is
// installed at start-up; the version migrations through SkillProgress; the
// parents' skill switches through updateIsEnabledFor.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/reference/GradeVsSkills.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "platform/store/Predicate.h"

namespace quorvane {

class SkillType;
class Student;
class StudentSkillSummary;

class StudentSkillSummaries : public SkillSummaryBootstrapper {
public:
    static std::shared_ptr<StudentSkillSummaries> getSharedInstance();

    // One "NOT_STARTED" summary per skill type of the skills with those codes
    // (every skill type when the list is empty), in ascending skill-type
    // entityId with consecutive entityIds, each switched on by the learner's
    // grade; made in the context at once, not saved. An unknown learner gets
    // nothing (rows without a learner would belong to no one).
    void bootstrapForStudent(std::int32_t studentId, const std::vector<std::string>& skillCodes,
                             const std::shared_ptr<ManagedObjectContext>& context) override;
    // The same for many learners with no codes: the skill types and each
    // grade's skills are read once, the summaries numbered from one answer.
    void bootstrapForStudents(const std::vector<std::shared_ptr<Student>>& students,
                              const std::shared_ptr<ManagedObjectContext>& context) override;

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

    // Switches the learner's summaries of those skills (Skill entityIds) on or
    // off, queued on the main-queue context: it runs after the caller returns,
    // in order with the other queued store work, and saves. Switching on also
    // switches on the learner's rows of those skills' domains; switching off
    // leaves the domains on. An empty list changes nothing.
    static void updateIsEnabledFor(std::int32_t studentId, const std::vector<std::int32_t>& skillIds, bool isEnabled);
    // Switches on the learner's domain rows of the domains of those summaries
    // (StudentSkillSummary entityIds); never switches a domain off. Not saved.
    static void enableDomainsFor(std::int32_t studentId, const std::vector<std::int32_t>& summaryIds,
                                 const std::shared_ptr<ManagedObjectContext>& context);

    // Whether the learner has finished the summary's skill type.
    static bool isCompleted(const StudentSkillSummary& summary);
    // The summary's share of correct answers, in percent with at most two
    // fraction digits; 0 while it has no answers.
    static double computeAccuracy(const StudentSkillSummary& summary);

    // 1 when the learner has no grade, or its grade teaches no skill at all;
    // otherwise 1 when the grade teaches the skill type's skill, else 0.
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
