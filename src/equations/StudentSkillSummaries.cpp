#include "equations/StudentSkillSummaries.h"

#include <algorithm>
#include <set>

#include "data/Grade.h"
#include "data/RecordStatus.h"
#include "data/Skill.h"
#include "data/SkillType.h"
#include "data/Student.h"
#include "data/StudentSkillSummary.h"
#include "platform/store/KeyPath.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/SortDescriptor.h"

namespace quorvane {

namespace {
// The entityIds of the skills the learner's grade teaches; nullopt when every
// skill type counts as taught (no grade, or a grade without skills).
std::optional<std::set<std::int32_t>> taughtSkillIds(const std::shared_ptr<Student>& student)
{
    const auto grade = student ? student->grade() : nullptr;
    if (!grade)
        return std::nullopt;
    const auto skills = grade->skills();
    if (skills.empty())
        return std::nullopt;
    std::set<std::int32_t> ids;
    for (const auto& skill : skills) {
        if (const auto id = skill->entityId())
            ids.insert(*id);
    }
    return ids;
}

bool isTaught(const std::optional<std::set<std::int32_t>>& taught, const SkillType& skillType)
{
    if (!taught)
        return true;
    const auto skill = skillType.skill();
    const auto id = skill ? skill->entityId() : std::nullopt;
    return id && taught->count(*id) > 0;
}
} // namespace

std::shared_ptr<StudentSkillSummaries> StudentSkillSummaries::getSharedInstance()
{
    static const auto instance = std::make_shared<StudentSkillSummaries>();
    return instance;
}

void StudentSkillSummaries::install()
{
    SkillSummaryBootstrapper::install(getSharedInstance());
}

void StudentSkillSummaries::bootstrapForStudent(std::int32_t studentId, const std::vector<std::string>& skillCodes,
                                                const std::shared_ptr<ManagedObjectContext>& context)
{
    if (!context)
        return;
    makeSummaries(Student::findByEntityId(studentId, context), skillTypesFor(skillCodes, context), context);
}

void StudentSkillSummaries::bootstrapForStudentIfNotExists(std::int32_t studentId,
                                                           const std::vector<std::string>& skillCodes,
                                                           const GradeVsSkills& gradeVsSkills,
                                                           const std::shared_ptr<ManagedObjectContext>& context)
{
    if (!context)
        return;
    const auto student = Student::findByEntityId(studentId, context);
    const auto skillTypes = skillTypesFor(skillCodes, context);
    if (StudentSkillSummary::fetchUniqueWithPredicate(
            key("student.entityId") == studentId && key("skillType").in(skillTypes), context))
        return;
    makeSummaries(student, skillTypes, context);
    enableSkillsForStudentByGrade(studentId, gradeVsSkills, context);
}

void StudentSkillSummaries::enableSkillsForStudentByGrade(std::int32_t studentId, const GradeVsSkills& gradeVsSkills,
                                                          const std::shared_ptr<ManagedObjectContext>& context)
{
    if (!context)
        return;
    const auto student = Student::findByEntityId(studentId, context);
    const auto grade = student ? student->grade() : nullptr;
    const auto code = grade ? grade->code() : std::nullopt;
    const auto taught = code ? gradeVsSkills.find(*code) : gradeVsSkills.end();
    if (taught == gradeVsSkills.end())
        return;
    context->performBlockAndWait([&] {
        for (const auto& summary : StudentSkillSummary::fetchWithPredicate(
                 key("student") == student && key("skillType.skill").in(taught->second),
                 std::optional<SortDescriptor>(), context, 0))
            summary->setIsEnabled(true);
    });
}

std::vector<std::shared_ptr<SkillType>>
StudentSkillSummaries::skillTypesFor(const std::vector<std::string>& skillCodes,
                                     const std::shared_ptr<ManagedObjectContext>& context)
{
    return SkillType::fetchWithPredicate(buildBootstrapStudentPredicate(skillCodes), SortDescriptor("entityId", true),
                                         context, 0);
}

void StudentSkillSummaries::makeSummaries(const std::shared_ptr<Student>& student,
                                          const std::vector<std::shared_ptr<SkillType>>& skillTypes,
                                          const std::shared_ptr<ManagedObjectContext>& context)
{
    const auto taught = taughtSkillIds(student);
    context->performBlockAndWait([&] {
        // After unsaved summaries too, so that several learners' summaries
        // made before one save never share an entityId.
        const std::int32_t next = StudentSkillSummary::nextEntityIdAfterPendingInContext(context);
        std::int32_t offset = 0;
        for (const auto& skillType : skillTypes) {
            auto summary = StudentSkillSummary::createManagedObjectInContext(context);
            summary->setEntityId(next + offset++);
            summary->setStudent(student);
            summary->setSkillType(skillType);
            summary->setAccuracy(0.0);
            summary->setCorrectAnswers(0);
            summary->setStatus(RecordStatus::NOT_STARTED);
            summary->setIsEnabled(isTaught(taught, *skillType));
        }
    });
}

std::int32_t StudentSkillSummaries::isSkillEnabledForStudent(const std::shared_ptr<Student>& student,
                                                             const SkillType& skillType)
{
    return isTaught(taughtSkillIds(student), skillType) ? 1 : 0;
}

std::optional<Predicate> StudentSkillSummaries::buildBootstrapStudentPredicate(
    const std::vector<std::string>& skillCodes)
{
    if (skillCodes.empty())
        return std::nullopt;
    return key("skill.code").in(skillCodes);
}

} // namespace quorvane
