#pragma once
// The three groups a learner's skills fall into by average accuracy, with 70
// as the dividing line, in the order every report lists them: doing well,
// struggling, not started. Each carries its state number (what the rows and
// the e-mail template filter on) and its colour.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "equations/SkillReport.h"
#include "platform/engine/Color.h"

namespace quorvane {

struct ReportGroup {
    static constexpr std::int32_t kDoingWell = 0;
    static constexpr std::int32_t kStruggling = 1;
    static constexpr std::int32_t kNotStarted = 2;
    // The lowest average that counts as doing well.
    static constexpr double kDoingWellAccuracy = 70.0;
    // The range a shown score is held to.
    static constexpr double kLowestScore = 0.0;
    static constexpr double kHighestScore = 100.0;

    std::int32_t state;
    Color color;
    // Passed along to the formatting step; the views own the titles shown.
    const char* label;

    // Whether the average belongs to this group; compared as a double, so 70.0
    // itself is doing well and anything above 0 below it is struggling.
    bool contains(double averageAccuracy) const
    {
        switch (state) {
        case kDoingWell:
            return averageAccuracy >= kDoingWellAccuracy;
        case kStruggling:
            return averageAccuracy < kDoingWellAccuracy && averageAccuracy != 0.0;
        default:
            return averageAccuracy == 0.0;
        }
    }
    bool contains(const SkillReport& report) const { return contains(report.averageAccuracy); }

    // The whole per cent a skill row shows as the skill's score: the rounded
    // average, held within 0 to 100 (a skill type's accuracy goes below 0
    // after wrong answers, and a stored one may be anything), except that an
    // average below 70 is cut down rather than rounded up to 70, so a
    // struggling skill never shows a figure of the doing-well group. None
    // where it comes to 0, as for a barely started skill.
    static std::optional<std::int32_t> shownAccuracy(const SkillReport& report)
    {
        if (!std::isfinite(report.averageAccuracy)) {
            return std::nullopt;
        }
        const double score = std::clamp(report.averageAccuracy, kLowestScore, kHighestScore);
        const auto rounded = SkillReport(report.skill, score).averageRoundedAccuracy();
        if (rounded && *rounded >= kDoingWellAccuracy && score < kDoingWellAccuracy) {
            return static_cast<std::int32_t>(std::floor(score));
        }
        return rounded;
    }

    // The groups in report order.
    static constexpr std::array<ReportGroup, 3> all()
    {
        return {ReportGroup{kDoingWell, Color::fromBytes(0, 255, 0), "Doing Well In"},
                ReportGroup{kStruggling, Color::fromBytes(255, 0, 0), "Struggling With"},
                ReportGroup{kNotStarted, Color::fromBytes(166, 166, 166), "Not Started"}};
    }
    static constexpr ReportGroup notStarted() { return all()[kNotStarted]; }
};

} // namespace quorvane
