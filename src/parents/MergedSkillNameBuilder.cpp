/*
 * Builds one merged line per topic from a learner's testable skills in a domain. The skills are
 * put in report order first, so the merged lines follow that order, and every line goes in the
 * not-started group.
 */
#include "parents/MergedSkillNameBuilder.h"

#include "data/model/StudentDomain.h"
#include "equations/StudentSkillSummaryReports.h"
#include "parents/ReportGroup.h"
#include "parents/SkillReportOrder.h"
#include "parents/SummaryReportBuilder.h"

namespace quorvane {

std::vector<ReportDetailData> MergedSkillNameBuilder::getFormattedNamesFor(const StudentDomain& studentDomain,
                                                                           const Sizes& sizes) const
{
    auto skills = StudentSkillSummaryReports::testableSkillsFor(studentDomain);
    SkillReportOrder::sort(skills);
    std::vector<ReportDetailData> rows;
    SummaryReportBuilder::appendMergedLines(skills, ReportGroup::notStarted(), sizes, rows);
    return rows;
}

} // namespace quorvane
