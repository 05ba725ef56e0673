#pragma once
// The detailed progress report: for each group (doing well, struggling, not
// started) a topic row followed by one row per skill with its rounded
// accuracy. The e-mailed report takes its first two groups from here; the
// report tab shows it when a parent opens the details.
#include <vector>

#include "equations/SkillReport.h"
#include "parents/ReportBuilder.h"
#include "parents/ReportGroup.h"

namespace quorvane {

class DetailReportBuilder : public ReportBuilder {
public:
    bool isDetailed() const override { return true; }
    std::vector<ReportDetailData> getFormattedReportFor(const Student& student, const Sizes& sizes) const override;

    // The rows of a computed report, three group passes joined in order.
    std::vector<ReportDetailData> formatReportByHeadingTopicAndSkill(const std::vector<SkillReport>& reports,
                                                                     const Sizes& sizes) const;

private:
    // One group's rows: a topic row at every change of topic in the sorted
    // order, switched on when a skill under it is, then the skill rows.
    void formatSkillReportWith(std::vector<SkillReport> reports, const ReportGroup& group, const Sizes& sizes,
                               std::vector<ReportDetailData>& rows) const;
};

} // namespace quorvane
