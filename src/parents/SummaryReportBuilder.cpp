#include "parents/SummaryReportBuilder.h"

#include <algorithm>
#include <string>

#include "data/model/Skill.h"
#include "data/model/Student.h"
#include "data/util/QuorvaneUtil.h"
#include "equations/StudentSkillSummaryReports.h"
#include "parents/SkillReportOrder.h"

namespace quorvane {

namespace {

// A merged line's text box is two skill names wide.
constexpr double kMergedLineWidthFactor = 2.0;

// "%@ %@" of the words and the numbers joined by ", ".
std::string mergedLabel(const std::string& words, const std::vector<long long>& numbers)
{
    std::string joined;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            joined += ", ";
        }
        joined += std::to_string(numbers[i]);
    }
    return words + " " + joined;
}

} // namespace

std::vector<ReportDetailData> SummaryReportBuilder::getFormattedReportFor(const Student& student,
                                                                          const Sizes& sizes) const
{
    return formatReportByHeadingTopicAndSkill(
        StudentSkillSummaryReports::computeProgressReportFor(student.entityId().value_or(0)), sizes);
}

std::vector<ReportDetailData>
SummaryReportBuilder::formatReportByHeadingTopicAndSkill(const std::vector<SkillReport>& reports,
                                                         const Sizes& sizes) const
{
    std::vector<ReportDetailData> rows;
    for (const ReportGroup& group : ReportGroup::all()) {
        std::vector<SkillReport> inGroup;
        std::copy_if(reports.begin(), reports.end(), std::back_inserter(inGroup),
                     [&](const SkillReport& report) { return group.contains(report) && report.skill; });
        SkillReportOrder::sort(inGroup);
        std::vector<std::shared_ptr<Skill>> skills;
        for (const SkillReport& report : inGroup) {
            skills.push_back(report.skill);
        }
        appendMergedLines(skills, group, sizes, rows);
    }
    return rows;
}

void SummaryReportBuilder::appendMergedLines(const std::vector<std::shared_ptr<Skill>>& sortedSkills,
                                             const ReportGroup& group, const Sizes& sizes,
                                             std::vector<ReportDetailData>& rows)
{
    const QuorvaneUtil& util = QuorvaneUtil::getSharedInstance();
    const Size lineSize{kMergedLineWidthFactor * sizes.referenceSkillNameSize.width,
                        sizes.referenceSkillNameSize.height};
    std::shared_ptr<Skill> runOpener;
    std::string words;
    std::vector<long long> numbers;
    const auto finishRun = [&] {
        if (runOpener) {
            rows.emplace_back(mergedLabel(words, numbers), std::nullopt, ReportDetailData::kTopicLevel, group.color,
                              sizes.skillFontSize, lineSize, group.state);
        }
    };
    for (const auto& skill : sortedSkills) {
        if (!skill) {
            continue;
        }
        const std::string name = skill->name().value_or("");
        const long long number = util.extractNumberFrom(name);
        if (runOpener && SkillReportOrder::sameTopic(runOpener, skill)) {
            if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
                numbers.push_back(number);
            }
            continue;
        }
        finishRun();
        runOpener = skill;
        words = util.extractStringFrom(name);
        numbers = {number};
    }
    finishRun();
}

} // namespace quorvane
