#pragma once
// One row of a progress report as the parents' views and the e-mailed report
// show it: a topic row, a skill row with its rounded accuracy, or a merged
// line of a topic's skills. A plain value made by the report builders; the
// skill filter may hang its switch on a row, nobody else owns anything here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/app/SwitchControl.h"
#include "platform/engine/Color.h"
#include "platform/engine/Size.h"

namespace quorvane {

struct ReportDetailData {
    // Values of `level`.
    static constexpr std::int32_t kToggleAllLevel = 1;
    static constexpr std::int32_t kTopicLevel = 2;
    static constexpr std::int32_t kSkillLevel = 3;

    ReportDetailData(std::string label, std::optional<std::int32_t> accuracy, std::int32_t level, Color color,
                     std::int32_t fontSize, Size maxSize, std::int32_t studentSkillState,
                     std::optional<std::int32_t> entityId = std::nullopt, bool isEnabled = false)
        : label(std::move(label)), accuracy(accuracy), level(level), isTopic(level < kSkillLevel), color(color),
          fontSize(fontSize), maxSize(maxSize), studentSkillState(studentSkillState), entityId(entityId),
          isEnabled(isEnabled)
    {}

    // How a skill row's figure reads, on the Report tab and in the e-mail:
    // a score out of 100 (the skill's average accuracy, in which wrong
    // answers count against right ones and a skill type no round asked counts
    // as full), not a share of right answers, which it is not.
    static constexpr const char* kScoreWord = "Score ";
    static std::string scoreText(std::int32_t score) { return kScoreWord + std::to_string(score) + "%"; }

    // How much larger than a topic row a skill row is drawn.
    double levelMultiplicationFactor() const { return level == kToggleAllLevel || level == kTopicLevel ? 1.0 : 1.5; }
    double accuracyMultiplicationFactor() const { return 5.0; }

    std::string label;
    // The score in whole per cent (0 to 100) on skill rows; none on other rows
    // and where it comes to 0.
    std::optional<std::int32_t> accuracy;
    std::int32_t level = kTopicLevel;
    bool isTopic = true;
    Color color;
    std::int32_t fontSize = 0;
    Size maxSize;
    // 0 doing well, 1 struggling, 2 not started (ReportGroup).
    std::int32_t studentSkillState = 0;
    // The skill's entityId on skill rows.
    std::optional<std::int32_t> entityId;
    // Skill rows: the skill is switched on. Topic rows: a skill row under it
    // in the same group is.
    bool isEnabled = false;
    std::shared_ptr<SwitchControl> view;
};

} // namespace quorvane
