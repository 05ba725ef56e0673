/*
 * Turns a student's computed skill reports into one flat list of report rows.
 * getFormattedReportFor computes the reports for the student's entity id (0 when it has none).
 * formatReportByHeadingTopicAndSkill then filters them by each group of ReportGroup::all(), in
 * that order. formatSkillReportWith appends each group's topic and skill rows to the one shared
 * vector. A report that no group contains gives no row, and one that several groups contain
 * appears under each.
 */
#include "parents/DetailReportBuilder.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "data/model/Skill.h"
#include "data/model/Student.h"
#include "data/model/Topic.h"
#include "equations/StudentSkillSummaryReports.h"
#include "parents/SkillReportOrder.h"

namespace quorvane {

std::vector<ReportDetailData> DetailReportBuilder::getFormattedReportFor(const Student& student,
                                                                         const Sizes& sizes) const
{
    return formatReportByHeadingTopicAndSkill(
        StudentSkillSummaryReports::computeProgressReportFor(student.entityId().value_or(0)), sizes);
}

std::vector<ReportDetailData>
DetailReportBuilder::formatReportByHeadingTopicAndSkill(const std::vector<SkillReport>& reports,
                                                        const Sizes& sizes) const
{
    std::vector<ReportDetailData> rows;
    // Each pass copies the reports its group contains, so the groups' rows follow one another in
    // ReportGroup::all() order.
    for (const ReportGroup& group : ReportGroup::all()) {
        std::vector<SkillReport> inGroup;
        std::copy_if(reports.begin(), reports.end(), std::back_inserter(inGroup),
                     [&](const SkillReport& report) { return group.contains(report); });
        formatSkillReportWith(std::move(inGroup), group, sizes, rows);
    }
    return rows;
}

void DetailReportBuilder::formatSkillReportWith(std::vector<SkillReport> reports, const ReportGroup& group,
                                                const Sizes& sizes, std::vector<ReportDetailData>& rows) const
{
    // Sorting puts the skills of one topic next to each other, and the topic-change test below
    // relies on that order.
    SkillReportOrder::sort(reports);
    // The skill that opened the current topic row, and that row.
    std::shared_ptr<Skill> topicOpener;
    // Kept as an index rather than a reference, because emplace_back can reallocate rows.
    std::size_t topicRow = 0;
    for (const SkillReport& report : reports) {
        // A report without a skill gives no row and does not open a topic.
        if (!report.skill) {
            continue;
        }
        if (!topicOpener || !SkillReportOrder::sameTopic(topicOpener, report.skill)) {
            const auto topic = report.skill->topic();
            topicOpener = report.skill;
            // The topic row has no accuracy. Its name is empty when the skill has no topic or the
            // topic has no name.
            topicRow = rows.size();
            rows.emplace_back(topic ? topic->name().value_or("") : std::string(), std::nullopt,
                              ReportDetailData::kTopicLevel, group.color, sizes.skillFontSize,
                              sizes.referenceSkillNameSize, group.state);
        }
        // A report without an isEnabled value counts as off.
        const bool isEnabled = report.isEnabled.value_or(false);
        // The topic row is switched on once any skill under it is on, and nothing here switches it
        // off again.
        if (isEnabled) {
            rows[topicRow].isEnabled = true;
        }
        rows.emplace_back(report.skill->name().value_or(""), ReportGroup::shownAccuracy(report),
                          ReportDetailData::kSkillLevel, group.color, sizes.skillFontSize, sizes.referenceSkillNameSize,
                          group.state, report.skill->entityId(), isEnabled);
    }
}

} // namespace quorvane
