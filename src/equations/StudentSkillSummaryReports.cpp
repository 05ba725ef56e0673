/*
 * Builds a learner's per-skill progress reports and skill lists from StudentSkillSummary rows. The
 * report path runs buildReportPredicateFor and getExpressionDescriptionsForReport into
 * fetchGroupedRows, which issues one dictionary fetch grouped by skill. formatReportWithData then
 * resolves each row back to a Skill object and builds SkillReports sorted by skill entityId.
 * computeProgressReportFor chains two such reports so that each skill appears once. The domain
 * helpers instead fetch whole summaries and reduce them to distinct skills.
 */
#include "equations/StudentSkillSummaryReports.h"

#include <algorithm>
#include <optional>

#include <spdlog/spdlog.h>

#include "data/model/Domain.h"
#include "data/model/RecordStatus.h"
#include "data/model/Skill.h"
#include "data/model/SkillType.h"
#include "data/model/Student.h"
#include "data/model/StudentDomain.h"
#include "data/model/StudentSkillSummary.h"
#include "data/model/Topic.h"
#include "platform/store/Expression.h"
#include "platform/store/KeyPath.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/SortDescriptor.h"

namespace quorvane {

namespace {

using Skills = StudentSkillSummaryReports::Skills;

// The report groups a learner's summaries by their skill.
KeyPath skillOfSummary()
{
    return key(StudentSkillSummary::Relationships::skillType, SkillType::Relationships::skill);
}

std::int32_t entityIdOf(const std::shared_ptr<Skill>& skill)
{
    // Null skills and skills without an entityId both sort as 0.
    return skill ? skill->entityId().value_or(0) : 0;
}

void sortByEntityId(std::vector<SkillReport>& reports)
{
    // Stable, so reports with equal keys, such as two with id 0, keep the fetch's sequence order.
    std::stable_sort(reports.begin(), reports.end(), [](const SkillReport& a, const SkillReport& b) {
        return entityIdOf(a.skill) < entityIdOf(b.skill);
    });
}

// The distinct skills of the summaries, by ascending entityId.
Skills distinctSkillsOf(const std::vector<std::shared_ptr<StudentSkillSummary>>& summaries)
{
    Skills skills;
    for (const auto& summary : summaries) {
        const auto skillType = summary->skillType();
        auto skill = skillType ? skillType->skill() : nullptr;
        // Duplicates are found by pointer identity of the shared Skill objects, so a skill reached
        // through several skill types is kept once; summaries without a skill type or skill are
        // skipped.
        if (skill && std::find(skills.begin(), skills.end(), skill) == skills.end()) {
            skills.push_back(std::move(skill));
        }
    }
    std::sort(skills.begin(), skills.end(), [](const auto& a, const auto& b) { return entityIdOf(a) < entityIdOf(b); });
    return skills;
}

// The learner's summaries in the row's domain; none when the row names no
// learner or no domain.
std::optional<Predicate> domainPredicateFor(const StudentDomain& studentDomain)
{
    const auto student = studentDomain.student();
    const auto domain = studentDomain.domain();
    const auto studentId = student ? student->entityId() : std::nullopt;
    const auto domainId = domain ? domain->entityId() : std::nullopt;
    if (!studentId || !domainId) {
        return std::nullopt;
    }
    return key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == *studentId
        && key(StudentSkillSummary::Relationships::skillType, SkillType::Relationships::skill,
               Skill::Relationships::topic, Topic::Relationships::domain, Domain::kEntityIdAttribute)
        == *domainId;
}

std::vector<std::shared_ptr<StudentSkillSummary>> summariesMatching(const Predicate& predicate)
{
    // No sort order is requested here; distinctSkillsOf orders the result afterwards.
    return StudentSkillSummary::fetchWithPredicate(predicate, std::optional<SortDescriptor>(),
                                                   StudentSkillSummary::defaultContext(), 0);
}

} // namespace

std::vector<SkillReport> StudentSkillSummaryReports::computeProgressReportFor(std::int32_t studentId)
{
    // The started part comes first: completed and in-progress summaries grouped by skill. Its
    // skills are then excluded from the not-started part. A skill with one completed and one
    // not-started skill type is therefore reported once, among the started skills. The list is
    // started skills by entityId, followed by unstarted skills by entityId.
    auto reports = computeReportFor(studentId, {RecordStatus::COMPLETED, RecordStatus::IN_PROGRESS}, {});
    Skills started;
    started.reserve(reports.size());
    for (const auto& report : reports) {
        started.push_back(report.skill);
    }
    auto notStarted = computeReportFor(studentId, {RecordStatus::NOT_STARTED}, started);
    reports.insert(reports.end(), std::make_move_iterator(notStarted.begin()),
                   std::make_move_iterator(notStarted.end()));
    return reports;
}

std::vector<SkillReport> StudentSkillSummaryReports::computeReportFor(std::int32_t studentId,
                                                                      const std::vector<std::string>& statuses,
                                                                      const Skills& excludedSkills)
{
    return formatReportWithData(getReportDataFor(studentId, statuses, excludedSkills));
}

std::vector<StudentSkillSummaryReports::ReportRow>
StudentSkillSummaryReports::getReportDataFor(std::int32_t studentId, const std::vector<std::string>& statuses,
                                             const Skills& excludedSkills)
{
    return fetchGroupedRows(buildReportPredicateFor(studentId, statuses, excludedSkills),
                            getExpressionDescriptionsForReport());
}

Predicate StudentSkillSummaryReports::buildReportPredicateFor(std::int32_t studentId,
                                                              const std::vector<std::string>& statuses,
                                                              const Skills& excludedSkills)
{
    Predicate predicate = key(StudentSkillSummary::Relationships::student, Student::kEntityIdAttribute) == studentId
        && key(StudentSkillSummary::Attributes::status).in(statuses);
    // Skipped when nothing is excluded, so the store never sees an empty "not in" list.
    if (!excludedSkills.empty()) {
        predicate = predicate && !skillOfSummary().in(excludedSkills);
    }
    return predicate;
}

std::vector<DictionaryFetchRequest::Property> StudentSkillSummaryReports::getExpressionDescriptionsForReport()
{
    // Averaging the boolean isEnabled gives the share of enabled summaries in the group; for
    // example, 1 enabled out of 4 gives 0.25. Order matters, because computeNotStartedReportFor
    // drops the last entry to leave that average out.
    return {{kSkillKey, Expression::keyPath(skillOfSummary().path())},
            {kAverageAccuracyKey, Expression::average(key(StudentSkillSummary::Attributes::accuracy).path())},
            {kAverageEnabledKey, Expression::average(key(StudentSkillSummary::Attributes::isEnabled).path())}};
}

std::vector<SkillReport> StudentSkillSummaryReports::formatReportWithData(const std::vector<ReportRow>& rows)
{
    std::vector<SkillReport> reports;
    const auto context = StudentSkillSummary::defaultContext();
    // Without a context, no row can be resolved to a Skill object, so the report is empty.
    if (!context) {
        return reports;
    }
    reports.reserve(rows.size());
    for (const auto& row : rows) {
        const auto skillValue = row.find(kSkillKey);
        // Rows whose skill value is missing, is not an object ID, or does not resolve to a Skill
        // are skipped.
        const auto skillId = skillValue == row.end() ? std::nullopt : skillValue->second.asObjectID();
        auto skill = skillId ? std::dynamic_pointer_cast<Skill>(context->objectWithID(*skillId)) : nullptr;
        if (!skill) {
            continue;
        }
        const auto accuracy = row.find(kAverageAccuracyKey);
        // A missing accuracy average reads as 0.
        const double average = accuracy == row.end() ? 0.0 : accuracy->second.doubleValue();
        const auto enabled = row.find(kAverageEnabledKey);
        // Rows fetched without the enabled average, as in the not-started report, use the
        // two-argument SkillReport.
        if (enabled == row.end()) {
            reports.emplace_back(std::move(skill), average);
        } else {
            reports.emplace_back(std::move(skill), average, enabled->second.doubleValue());
        }
    }
    // Replaces the fetch's sequence order with skill entityId order.
    sortByEntityId(reports);
    return reports;
}

std::vector<SkillReport> StudentSkillSummaryReports::computeNotStartedReportFor(std::int32_t studentId)
{
    auto properties = getExpressionDescriptionsForReport();
    properties.pop_back(); // the skill and its average accuracy only
    return formatReportWithData(
        fetchGroupedRows(buildReportPredicateFor(studentId, {RecordStatus::NOT_STARTED}, {}), properties));
}

Skills StudentSkillSummaryReports::testableSkillsFor(const StudentDomain& studentDomain)
{
    const auto inDomain = domainPredicateFor(studentDomain);
    if (!inDomain) {
        return {};
    }
    // Tried in order: enabled unfinished summaries, then enabled finished ones, and the first
    // group that has any summaries decides. If neither has any, every summary in the domain
    // counts, enabled or not and whatever its status, so a domain whose summaries are all disabled
    // still yields their skills.
    const std::vector<std::string> preferred[] = {{RecordStatus::IN_PROGRESS, RecordStatus::NOT_STARTED},
                                                  {RecordStatus::COMPLETED}};
    for (const auto& statuses : preferred) {
        const auto summaries = summariesMatching(*inDomain && key(StudentSkillSummary::Attributes::isEnabled) == true
                                                 && key(StudentSkillSummary::Attributes::status).in(statuses));
        if (!summaries.empty()) {
            return distinctSkillsOf(summaries);
        }
    }
    return distinctSkillsOf(summariesMatching(*inDomain));
}

Skills StudentSkillSummaryReports::enabledSkillsFor(const StudentDomain& studentDomain)
{
    const auto inDomain = domainPredicateFor(studentDomain);
    if (!inDomain) {
        return {};
    }
    return distinctSkillsOf(summariesMatching(*inDomain && key(StudentSkillSummary::Attributes::isEnabled) == true));
}

std::vector<StudentSkillSummaryReports::ReportRow>
StudentSkillSummaryReports::fetchGroupedRows(const Predicate& predicate,
                                             const std::vector<DictionaryFetchRequest::Property>& properties)
{
    const auto context = StudentSkillSummary::defaultContext();
    if (!context) {
        return {};
    }
    DictionaryFetchRequest request;
    request.entityName = StudentSkillSummary::entityName();
    request.predicate = predicate;
    request.propertiesToFetch = properties;
    // Grouping by the skill path gives one row per skill, with the averages taken over that
    // skill's summaries.
    request.propertiesToGroupBy = {skillOfSummary().path()};
    request.sortDescriptors = {
        SortDescriptor(key(StudentSkillSummary::Relationships::skillType, SkillType::Attributes::sequence))};
    std::optional<std::vector<ReportRow>> rows;
    std::string error;
    // performBlockAndWait runs the fetch on the context's queue and returns only after it
    // finishes, so rows and error, captured by reference, are already set when read below.
    context->performBlockAndWait([&] { rows = context->executeDictionaryFetchRequest(request, &error); });
    // A failed fetch is logged with its predicate and then returns an empty report, which looks
    // the same as having no matching summaries.
    if (!rows) {
        spdlog::error("Error while fetching the progress report with predicate {}: {}", predicate.description(), error);
        return {};
    }
    return std::move(*rows);
}

} // namespace quorvane
