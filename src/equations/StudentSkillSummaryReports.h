#pragma once
// A learner's progress skill by skill, computed from the learner's skill
// summaries for the parents' report views and the e-mailed report: the
// average accuracy per skill (started skills first) and, for one of the
// learner's domains, the skills switched on and the skills worth testing.
// Class operations that read the store's default context and write nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "equations/SkillReport.h"
#include "platform/store/DictionaryFetchRequest.h"
#include "platform/store/Predicate.h"

namespace quorvane {

class Skill;
class StudentDomain;

class StudentSkillSummaryReports {
public:
    using ReportRow = DictionaryFetchRequest::Row;
    using Skills = std::vector<std::shared_ptr<Skill>>;

    // Names of the values of a report row.
    static constexpr const char* kSkillKey = "skill";
    static constexpr const char* kAverageAccuracyKey = "avgAccuracy";
    static constexpr const char* kAverageEnabledKey = "avgEnabled";

    // One report per skill: first the skills with a started ("COMPLETED" or
    // "IN_PROGRESS") skill type, averaged over the started ones only, then
    // the remaining skills of "NOT_STARTED" summaries; each group in
    // ascending skill entityId. Switched-off skills are reported too.
    static std::vector<SkillReport> computeProgressReportFor(std::int32_t studentId);
    // The reports of the learner's summaries in those statuses, leaving out
    // the skills given, by ascending skill entityId.
    static std::vector<SkillReport> computeReportFor(std::int32_t studentId, const std::vector<std::string>& statuses,
                                                     const Skills& excludedSkills);
    // The same as grouped rows (skill id, average accuracy, average switch),
    // averaged by the store in one grouped fetch; none when the fetch fails.
    static std::vector<ReportRow> getReportDataFor(std::int32_t studentId, const std::vector<std::string>& statuses,
                                                   const Skills& excludedSkills);
    // The learner's summaries in those statuses, outside the skills given.
    static Predicate buildReportPredicateFor(std::int32_t studentId, const std::vector<std::string>& statuses,
                                             const Skills& excludedSkills);
    // What a report row holds, in this order: the skill, the average
    // accuracy, the average switch.
    static std::vector<DictionaryFetchRequest::Property> getExpressionDescriptionsForReport();
    // One report per row whose skill still exists, by ascending skill
    // entityId; the switch is set only when the rows carry its average.
    static std::vector<SkillReport> formatReportWithData(const std::vector<ReportRow>& rows);
    // The reports of the learner's "NOT_STARTED" summaries, without switches.
    static std::vector<SkillReport> computeNotStartedReportFor(std::int32_t studentId);

    // The skills of the row's domain still worth testing for its learner:
    // those of switched-on unfinished summaries, else of switched-on
    // completed ones, else of all the learner's summaries in the domain.
    // Distinct, by ascending entityId.
    static Skills testableSkillsFor(const StudentDomain& studentDomain);
    // The skills of the learner's switched-on summaries in the row's domain;
    // distinct, by ascending entityId.
    static Skills enabledSkillsFor(const StudentDomain& studentDomain);

private:
    // The grouped rows of the summaries matching the predicate.
    static std::vector<ReportRow> fetchGroupedRows(const Predicate& predicate,
                                                   const std::vector<DictionaryFetchRequest::Property>& properties);
};

} // namespace quorvane
