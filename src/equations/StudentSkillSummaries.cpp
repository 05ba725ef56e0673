/*
 * Creates a learner's StudentSkillSummary rows, one per skill type, and switches them and the
 * StudentDomain rows they reach on or off. On creation a summary starts enabled when its skill is
 * among the skills of the learner's grade, or always when the grade is missing or has no skills.
 * New entityIds follow those already in the context, unsaved summaries included, and rise by one
 * per row. The work runs inside performBlock or performBlockAndWait on a context; only
 * updateIsEnabledFor takes the main-queue context itself and saves.
 */
#include "equations/StudentSkillSummaries.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <spdlog/spdlog.h>

#include "data/model/CoreDataStore.h"
#include "data/model/Domain.h"
#include "data/model/Grade.h"
#include "data/model/RecordStatus.h"
#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "data/model/StudentSkillSummary.h"
#include "data/model/Topic.h"
#include "platform/store/KeyPath.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/SortDescriptor.h"

namespace quorvane {

namespace {
// The entityIds of the skills the learner's grade teaches; nullopt when every
// skill type counts as taught (no grade, or a grade without skills).
std::optional<std::set<std::int32_t>> taughtSkillIds(const std::shared_ptr<Student>& student)
{
    // A missing learner is treated like one without a grade, so every skill type counts as taught.
    const auto grade = student ? student->grade() : nullptr;
    if (!grade) {
        return std::nullopt;
    }
    const auto skills = grade->skills();
    // A grade without skills also means no restriction, not that nothing is taught.
    if (skills.empty()) {
        return std::nullopt;
    }
    std::set<std::int32_t> ids;
    for (const auto& skill : skills) {
        // Skills without an entityId are left out, so skill types of such a skill count as not
        // taught.
        if (const auto id = skill->entityId()) {
            ids.insert(*id);
        }
    }
    return ids;
}

bool isTaught(const std::optional<std::set<std::int32_t>>& taught, const SkillType& skillType)
{
    if (!taught) {
        return true;
    }
    const auto skill = skillType.skill();
    const auto id = skill ? skill->entityId() : std::nullopt;
    // Under a restriction, a skill type lacking a skill, or whose skill lacks an entityId, is
    // never taught.
    return id && taught->count(*id) > 0;
}

// The entityId of the domain the summary's skill type belongs to.
std::optional<std::int32_t> domainIdOf(const StudentSkillSummary& summary)
{
    // Any link of skill type, skill, topic or domain may be missing, and any gap gives nullopt.
    const auto skillType = summary.skillType();
    const auto skill = skillType ? skillType->skill() : nullptr;
    const auto topic = skill ? skill->topic() : nullptr;
    const auto domain = topic ? topic->domain() : nullptr;
    return domain ? domain->entityId() : std::nullopt;
}
} // namespace

std::shared_ptr<StudentSkillSummaries> StudentSkillSummaries::getSharedInstance()
{
    // Made once on the first call; a function-local static is initialised thread-safely since
    // C++11.
    static const auto instance = std::make_shared<StudentSkillSummaries>();
    return instance;
}

void StudentSkillSummaries::bootstrapForStudent(std::int32_t studentId, const std::vector<std::string>& skillCodes,
                                                const std::shared_ptr<ManagedObjectContext>& context)
{
    // A null context is ignored rather than passed on to the fetches.
    if (!context) {
        return;
    }
    // makeSummaries checks the learner itself and makes nothing without one.
    makeSummaries(Student::findByEntityId(studentId, context), skillTypesFor(skillCodes, context), context);
}

void StudentSkillSummaries::bootstrapForStudents(const std::vector<std::shared_ptr<Student>>& students,
                                                 const std::shared_ptr<ManagedObjectContext>& context)
{
    if (!context || students.empty()) {
        return;
    }
    // An empty code list selects every skill type, sorted by entityId.
    const auto skillTypes = skillTypesFor({}, context);
    // Records hold related rows by key: each skill type's skill is read once
    // here, not once per learner.
    std::vector<std::optional<std::int32_t>> skillIds;
    skillIds.reserve(skillTypes.size());
    for (const auto& skillType : skillTypes) {
        const auto skill = skillType->skill();
        skillIds.push_back(skill ? skill->entityId() : std::nullopt);
    }
    // Caches taught skills per grade entityId, so learners of one grade read that grade's skills
    // only once. Learners with no grade share the nullopt key.
    std::map<std::optional<std::int32_t>, std::optional<std::set<std::int32_t>>> taughtByGrade;
    context->performBlockAndWait([&] {
        // One counter serves the whole batch, so summaries of different learners made in this call
        // never share an entityId.
        std::int32_t next = StudentSkillSummary::nextEntityIdAfterPendingInContext(context);
        for (const auto& student : students) {
            // Null entries are skipped without using up any entityIds.
            if (!student) {
                continue;
            }
            const auto grade = student->grade();
            const std::optional<std::int32_t> gradeId = grade ? grade->entityId() : std::nullopt;
            auto taught = taughtByGrade.find(gradeId);
            if (taught == taughtByGrade.end()) {
                // taughtSkillIds reads this learner's grade, which is the one gradeId names, so
                // the entry holds for later learners of that grade.
                taught = taughtByGrade.emplace(gradeId, taughtSkillIds(student)).first;
            }
            for (std::size_t i = 0; i < skillTypes.size(); ++i) {
                auto summary = StudentSkillSummary::createManagedObjectInContext(context);
                summary->setEntityId(next++);
                summary->setStudent(student);
                summary->setSkillType(skillTypes[i]);
                summary->setAccuracy(0.0);
                summary->setCorrectAnswers(0);
                summary->setStatus(RecordStatus::NOT_STARTED);
                // Same rule as isTaught, but using the skill entityIds read once above. A summary
                // is on when there is no restriction, or when its skill type's skill is among the
                // grade's skills.
                summary->setIsEnabled(!taught->second || (skillIds[i] && taught->second->count(*skillIds[i]) > 0));
            }
        }
    });
}

void StudentSkillSummaries::bootstrapForStudentIfNotExists(std::int32_t studentId,
                                                           const std::vector<std::string>& skillCodes,
                                                           const GradeVsSkills& gradeVsSkills,
                                                           const std::shared_ptr<ManagedObjectContext>& context)
{
    if (!context) {
        return;
    }
    const auto student = Student::findByEntityId(studentId, context);
    const auto skillTypes = skillTypesFor(skillCodes, context);
    // One existing summary of the learner for any selected skill type is enough to make none, so
    // summaries missing for other skill types are not added.
    if (StudentSkillSummary::fetchUniqueWithPredicate(
            key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == studentId
                && key(StudentSkillSummary::Relationships::skillType).in(skillTypes),
            context)) {
        return;
    }
    makeSummaries(student, skillTypes, context);
    // Runs after makeSummaries, since it only switches on summaries its fetch returns.
    enableSkillsForStudentByGrade(studentId, gradeVsSkills, context);
}

void StudentSkillSummaries::enableSkillsForStudentByGrade(std::int32_t studentId, const GradeVsSkills& gradeVsSkills,
                                                          const std::shared_ptr<ManagedObjectContext>& context)
{
    if (!context) {
        return;
    }
    const auto student = Student::findByEntityId(studentId, context);
    const auto grade = student ? student->grade() : nullptr;
    const auto code = grade ? grade->code() : std::nullopt;
    // The grade's code is the key into gradeVsSkills. A learner without a grade or code, or with a
    // code not listed there, changes nothing.
    const auto taught = code ? gradeVsSkills.find(*code) : gradeVsSkills.end();
    if (taught == gradeVsSkills.end()) {
        return;
    }
    context->performBlockAndWait([&] {
        // Only switches on: summaries of skills outside the grade's list keep whatever switch they
        // have.
        for (const auto& summary : StudentSkillSummary::fetchWithPredicate(
                 key(StudentSkillSummary::Relationships::student) == student
                     && key(StudentSkillSummary::Relationships::skillType, SkillType::Relationships::skill)
                            .in(taught->second),
                 std::optional<SortDescriptor>(), context, 0)) {
            summary->setIsEnabled(true);
        }
    });
}

std::vector<std::shared_ptr<SkillType>>
StudentSkillSummaries::skillTypesFor(const std::vector<std::string>& skillCodes,
                                     const std::shared_ptr<ManagedObjectContext>& context)
{
    // Sorted by ascending entityId, so new summaries get their ids in skill-type order.
    return SkillType::fetchWithPredicate(buildBootstrapStudentPredicate(skillCodes),
                                         SortDescriptor(key(SkillType::kEntityIdAttribute), true), context, 0);
}

void StudentSkillSummaries::makeSummaries(const std::shared_ptr<Student>& student,
                                          const std::vector<std::shared_ptr<SkillType>>& skillTypes,
                                          const std::shared_ptr<ManagedObjectContext>& context)
{
    if (!student) {
        spdlog::warn("No learner to make skill summaries for; none made");
        return;
    }
    const auto taught = taughtSkillIds(student);
    context->performBlockAndWait([&] {
        // After unsaved summaries too, so that several learners' summaries
        // made before one save never share an entityId.
        const std::int32_t next = StudentSkillSummary::nextEntityIdAfterPendingInContext(context);
        // next is read once and offset gives each new summary the following id. For example, next
        // 40 with three skill types gives 40, 41 and 42.
        std::int32_t offset = 0;
        for (const auto& skillType : skillTypes) {
            auto summary = StudentSkillSummary::createManagedObjectInContext(context);
            summary->setEntityId(next + offset++);
            summary->setStudent(student);
            summary->setSkillType(skillType);
            summary->setAccuracy(0.0);
            summary->setCorrectAnswers(0);
            summary->setStatus(RecordStatus::NOT_STARTED);
            // isTaught receives the grade's skills read once before the block, not once per skill
            // type.
            summary->setIsEnabled(isTaught(taught, *skillType));
        }
    });
}

void StudentSkillSummaries::updateIsEnabledFor(std::int32_t studentId, const std::vector<std::int32_t>& skillIds,
                                               bool isEnabled)
{
    if (skillIds.empty()) {
        return;
    }
    // The context is held weakly by the queued block. A context torn down before the block runs is
    // not kept alive, and the work is dropped.
    const std::weak_ptr<ManagedObjectContext> weakContext = CoreDataStore::mainQueueContext();
    const auto context = weakContext.lock();
    if (!context) {
        return;
    }
    // Queued without waiting, so the caller returns before the switches are changed and saved.
    context->performBlock([weakContext, studentId, skillIds, isEnabled] {
        const auto context = weakContext.lock();
        if (!context) {
            return;
        }
        // skillIds are skill entityIds, and every skill type of those skills is affected.
        const auto skillTypes =
            SkillType::fetchWithPredicate(key(SkillType::Relationships::skill, Skill::kEntityIdAttribute).in(skillIds),
                                          std::optional<SortDescriptor>(), context, 0);
        std::vector<std::int32_t> switchedOn;
        for (const auto& summary : StudentSkillSummary::fetchWithPredicate(
                 key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == studentId
                     && key(StudentSkillSummary::Relationships::skillType).in(skillTypes),
                 std::optional<SortDescriptor>(), context, 0)) {
            summary->setIsEnabled(isEnabled);
            // Only switching on reaches the domains; switching off leaves StudentDomain rows as
            // they are.
            if (isEnabled && summary->entityId()) {
                switchedOn.push_back(*summary->entityId());
            }
        }
        enableDomainsFor(studentId, switchedOn, context);
        // The only save in this file; the other methods leave saving to their callers.
        context->save();
    });
}

void StudentSkillSummaries::enableDomainsFor(std::int32_t studentId, const std::vector<std::int32_t>& summaryIds,
                                             const std::shared_ptr<ManagedObjectContext>& context)
{
    // An empty id list ends here, so switching nothing on touches no domain.
    if (!context || summaryIds.empty()) {
        return;
    }
    context->performBlockAndWait([&] {
        // Followed through the records rather than projected in SQL, so that
        // summaries not yet saved count too.
        std::set<std::int32_t> domainIds;
        for (const auto& summary :
             StudentSkillSummary::fetchWithPredicate(key(StudentSkillSummary::kEntityIdAttribute).in(summaryIds),
                                                     std::optional<SortDescriptor>(), context, 0)) {
            if (const auto id = domainIdOf(*summary)) {
                domainIds.insert(*id);
            }
        }
        // Summaries whose chain to a domain is broken add nothing. With no domain left, no
        // StudentDomain fetch runs.
        if (domainIds.empty()) {
            return;
        }
        for (const auto& row : StudentDomain::fetchWithPredicate(
                 key(StudentDomain::Relationships::student, Student::kEntityIdAttribute) == studentId
                     && key(StudentDomain::Relationships::domain, Domain::kEntityIdAttribute).in(domainIds),
                 std::optional<SortDescriptor>(), context, 0)) {
            // Domains are only ever switched on by this method, never off.
            row->setIsEnabled(true);
        }
    });
}

bool StudentSkillSummaries::isCompleted(const StudentSkillSummary& summary)
{
    // The status is compared as an optional, so a summary without a status is never completed.
    return summary.status() == std::optional<std::string>(RecordStatus::COMPLETED);
}

double StudentSkillSummaries::computeAccuracy(const StudentSkillSummary& summary)
{
    const double correct = summary.correctAnswers().value_or(0);
    const double wrong = summary.wrongAnswers().value_or(0);
    // No answers, or counts summing to at most 0, give 0 instead of dividing by zero.
    if (correct + wrong <= 0) {
        return 0.0;
    }
    // Two fraction digits, rounded to the nearest as a "%.2f" format would.
    return std::round(correct / (correct + wrong) * 100.0 * 100.0) / 100.0;
}

// Reads the learner's grade skills on every call. The result is 1 when isTaught holds, else 0.
std::int32_t StudentSkillSummaries::isSkillEnabledForStudent(const std::shared_ptr<Student>& student,
                                                             const SkillType& skillType)
{
    return isTaught(taughtSkillIds(student), skillType) ? 1 : 0;
}

std::optional<Predicate>
StudentSkillSummaries::buildBootstrapStudentPredicate(const std::vector<std::string>& skillCodes)
{
    // nullopt means no predicate at all, so an empty code list fetches every skill type.
    if (skillCodes.empty()) {
        return std::nullopt;
    }
    // Matches skill types through their skill's code.
    return key(SkillType::Relationships::skill, Skill::Attributes::code).in(skillCodes);
}

} // namespace quorvane
