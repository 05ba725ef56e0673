#pragma once
// One skill's line in a learner's progress report: the skill, the average
// accuracy of the learner's skill types of that skill and, in the main
// report, whether all of them are switched on. A plain value made by
// StudentSkillSummaryReports and read by the parents' report views.
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace quorvane {

class Skill;

struct SkillReport {
    // `enabledAverage` is the average of the counted summaries' switches:
    // the skill counts as switched on only when its integer part is above 0,
    // that is when every one of them is on (compared as a real, so that no
    // stored value can overflow the conversion).
    SkillReport(std::shared_ptr<Skill> skill, double averageAccuracy, double enabledAverage)
        : skill(std::move(skill)), averageAccuracy(averageAccuracy), isEnabled(enabledAverage >= 1.0)
    {}
    // A report line that says nothing about the switches.
    SkillReport(std::shared_ptr<Skill> skill, double averageAccuracy)
        : skill(std::move(skill)), averageAccuracy(averageAccuracy)
    {}

    // The average in whole per cent, as the reports show it: read as a float
    // and rounded half away from zero; none when that is 0, so a barely
    // started skill shows no "0%".
    std::optional<std::int32_t> averageRoundedAccuracy() const
    {
        if (!std::isfinite(averageAccuracy)) {
            return std::nullopt;
        }
        const auto rounded = static_cast<std::int32_t>(std::lround(static_cast<float>(averageAccuracy)));
        if (rounded == 0) {
            return std::nullopt;
        }
        return rounded;
    }

    std::shared_ptr<Skill> skill;
    double averageAccuracy = 0.0;
    std::optional<bool> isEnabled;
};

} // namespace quorvane
