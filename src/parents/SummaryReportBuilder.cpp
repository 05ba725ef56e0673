/*
 * Turns a learner's computed skill reports into the short report's lines. Each group's reports are
 * filtered and sorted. Their skills are cut into runs of one topic, and each run becomes one line:
 * the run's words followed by every number its names hold. The two helpers in the unnamed
 * namespace build that text, and appendMergedLines holds the run state (opener, words, numbers)
 * and is the one place rows are added. Both public paths compute the report for the learner's
 * entity id, or for id 0 when it has none.
 */
#include "parents/SummaryReportBuilder.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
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
    // Numbers {10, 20} join as "10, 20"; the callers never pass an empty list, since numbersIn
    // always returns at least one number.
    std::string joined;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            joined += ", ";
        }
        joined += std::to_string(numbers[i]);
    }
    // The words a name holds before its numbers end in their own space.
    const std::size_t end = words.find_last_not_of(' ');
    // Trailing blanks are trimmed so exactly one blank separates words and numbers: "Addition
    // within " with {10, 20} gives "Addition within 10, 20". Words made only of blanks give " 10,
    // 20".
    return words.substr(0, end == std::string::npos ? 0 : end + 1) + " " + joined;
}

// Every number a skill name holds, in reading order: "Times tables of 2, 5
// and 10" names three tables, and a merged line must name them all. A name
// without digits gives 0, as the name's words alone do.
std::vector<long long> numbersIn(const std::string& name)
{
    std::vector<long long> numbers;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t at = 0;
    while (at < name.size()) {
        if (!isDigit(name[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < name.size() && isDigit(name[end])) {
            ++end;
        }
        long long number = 0;
        // The scanned range holds only digits, so the only possible failure is a digit run too
        // long for long long; it is clamped to the largest value rather than left at 0.
        if (std::from_chars(name.data() + at, name.data() + end, number).ec == std::errc::result_out_of_range) {
            number = std::numeric_limits<long long>::max();
        }
        numbers.push_back(number);
        at = end;
    }
    // Giving a digitless name 0 means every name adds at least one number to its run's list.
    if (numbers.empty()) {
        numbers.push_back(0);
    }
    return numbers;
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
    // Groups are visited in ReportGroup::all() order, so the rows come out grouped the same way.
    // Reports without a skill are dropped before sorting.
    for (const ReportGroup& group : ReportGroup::all()) {
        std::vector<SkillReport> inGroup;
        std::copy_if(reports.begin(), reports.end(), std::back_inserter(inGroup),
                     [&](const SkillReport& report) { return group.contains(report) && report.skill; });
        // Sorting comes first because appendMergedLines merges only neighbouring skills, so a
        // topic split by another topic would give two lines.
        SkillReportOrder::sort(inGroup);
        std::vector<std::shared_ptr<Skill>> skills;
        for (const SkillReport& report : inGroup) {
            skills.push_back(report.skill);
        }
        appendMergedLines(skills, group, sizes, rows);
    }
    return rows;
}

std::vector<ReportDetailData> SummaryReportBuilder::notStartedLinesFor(const Student& student, bool switchedOn,
                                                                       const Sizes& sizes) const
{
    return formatNotStarted(StudentSkillSummaryReports::computeProgressReportFor(student.entityId().value_or(0)),
                            switchedOn, sizes);
}

std::vector<ReportDetailData> SummaryReportBuilder::formatNotStarted(const std::vector<SkillReport>& reports,
                                                                     bool switchedOn, const Sizes& sizes) const
{
    const ReportGroup group = ReportGroup::notStarted();
    std::vector<SkillReport> kept;
    std::copy_if(reports.begin(), reports.end(), std::back_inserter(kept), [&](const SkillReport& report) {
        // A report with no isEnabled value counts as switched off, so it shows only when
        // switchedOn is false.
        return group.contains(report) && report.skill && report.isEnabled.value_or(false) == switchedOn;
    });
    SkillReportOrder::sort(kept);
    std::vector<std::shared_ptr<Skill>> skills;
    for (const SkillReport& report : kept) {
        skills.push_back(report.skill);
    }
    std::vector<ReportDetailData> rows;
    appendMergedLines(skills, group, sizes, rows);
    return rows;
}

void SummaryReportBuilder::appendMergedLines(const std::vector<std::shared_ptr<Skill>>& sortedSkills,
                                             const ReportGroup& group, const Sizes& sizes,
                                             std::vector<ReportDetailData>& rows)
{
    const QuorvaneUtil& util = QuorvaneUtil::getSharedInstance();
    // A 120 × 30 reference skill name size gives a 240 × 30 text box for every merged line.
    const Size lineSize{kMergedLineWidthFactor * sizes.referenceSkillNameSize.width,
                        sizes.referenceSkillNameSize.height};
    std::shared_ptr<Skill> runOpener;
    std::string words;
    std::vector<long long> numbers;
    // Emits the open run, if there is one. With no skills, or only null ones, no row is added.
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
        // Each skill is compared with the run's first skill, not the previous one. A change of
        // topic closes the run and takes the new skill's extracted words, so later names in the
        // same run add only numbers.
        if (!runOpener || !SkillReportOrder::sameTopic(runOpener, skill)) {
            finishRun();
            runOpener = skill;
            words = util.extractStringFrom(name);
            numbers.clear();
        }
        // Each number is kept once, in first-seen order: names holding 10, 20 and 10 give 10, 20.
        for (const long long number : numbersIn(name)) {
            if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
                numbers.push_back(number);
            }
        }
    }
    // Closes the last run, which no later change of topic would otherwise close.
    finishRun();
}

} // namespace quorvane
