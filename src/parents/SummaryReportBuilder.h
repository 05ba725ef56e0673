#pragma once
// The short progress report: for each group (doing well, struggling, not
// started) one line per topic that merges its skills' names, "Addition
// within 10, 20". The e-mailed report lists its not-started skills from
// here, those switched on apart from those switched off; the report tab
// shows it until a parent opens the details.
#include <memory>
#include <vector>

#include "equations/SkillReport.h"
#include "parents/ReportBuilder.h"
#include "parents/ReportGroup.h"

namespace quorvane {

class Skill;

class SummaryReportBuilder : public ReportBuilder {
public:
    bool isDetailed() const override { return false; }
    std::vector<ReportDetailData> getFormattedReportFor(const Student& student, const Sizes& sizes) const override;

    // The lines of a computed report, three group passes joined in order.
    std::vector<ReportDetailData> formatReportByHeadingTopicAndSkill(const std::vector<SkillReport>& reports,
                                                                     const Sizes& sizes) const;

    // The lines of the learner's not-started skills that are switched on
    // (`switchedOn`: waiting along the adventure) or off (a skill is on when
    // all its skill types are), in the not-started group's order.
    std::vector<ReportDetailData> notStartedLinesFor(const Student& student, bool switchedOn, const Sizes& sizes) const;
    std::vector<ReportDetailData> formatNotStarted(const std::vector<SkillReport>& reports, bool switchedOn,
                                                   const Sizes& sizes) const;

    // One line per run of skills of one topic, in the order given: the words
    // of the run's first skill name (the text before its first digit, blank
    // included), a blank, then every number of the run's names joined by
    // ", ", each once, first seen first; a name without digits gives 0.
    // Shared with the domain lines of MergedSkillNameBuilder.
    static void appendMergedLines(const std::vector<std::shared_ptr<Skill>>& sortedSkills, const ReportGroup& group,
                                  const Sizes& sizes, std::vector<ReportDetailData>& rows);
};

} // namespace quorvane
