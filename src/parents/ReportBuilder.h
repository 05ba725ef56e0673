#pragma once
// What the parents' report views ask of a report builder: a learner's
// progress as rows (SummaryReportBuilder, DetailReportBuilder) or the skills
// of one domain merged into lines (MergedSkillNameBuilder). Builders keep no
// state: a caller makes one, asks it for rows and lets it go.
#include <cstdint>
#include <vector>

#include "parents/ReportDetailData.h"
#include "platform/engine/Size.h"

namespace quorvane {

class Student;
class StudentDomain;

class ReportBuilder {
public:
    // Sizes the rows are laid out with. Only the skill font size and the
    // reference skill-name size shape rows; the others are taken for the
    // views' sake. The e-mail uses every value at 1.
    struct Sizes {
        std::int32_t headerFontSize = 1;
        std::int32_t skillFontSize = 1;
        Size referenceHeaderSize{1, 1};
        Size referenceSkillNameSize{1, 1};
        Size referenceAccuracySize{1, 1};
    };

    virtual ~ReportBuilder() = default;

    // Whether the rows name every skill (true) or merge each topic's skills.
    virtual bool isDetailed() const = 0;
    // The learner's rows, doing well first, then struggling, then not
    // started; none from a builder of domain lines.
    virtual std::vector<ReportDetailData> getFormattedReportFor(const Student&, const Sizes&) const { return {}; }
    // The merged lines of one learner's domain; none from a learner builder.
    virtual std::vector<ReportDetailData> getFormattedNamesFor(const StudentDomain&, const Sizes&) const { return {}; }
};

} // namespace quorvane
