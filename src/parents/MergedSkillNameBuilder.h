#pragma once
// The skills a learner can still be tested on in one domain, merged into one
// line per topic ("Addition within 10, 20"), as the skill filter and the
// pre-game summary list them. All lines are in the not-started colour.
#include <vector>

#include "parents/ReportBuilder.h"

namespace quorvane {

class MergedSkillNameBuilder : public ReportBuilder {
public:
    bool isDetailed() const override { return false; }
    std::vector<ReportDetailData> getFormattedNamesFor(const StudentDomain& studentDomain,
                                                       const Sizes& sizes) const override;
};

} // namespace quorvane
