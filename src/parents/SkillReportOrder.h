#pragma once
// The order every report lists skills in: by their topic's sequence, then by
// the skill's entityId, so a topic's skills stay together. Shared by the
// three report builders.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "data/model/Skill.h"
#include "data/model/Topic.h"
#include "equations/SkillReport.h"

namespace quorvane {

struct SkillReportOrder {
    static void sort(std::vector<std::shared_ptr<Skill>>& skills)
    {
        std::stable_sort(skills.begin(), skills.end(),
                         [](const auto& left, const auto& right) { return keyOf(left) < keyOf(right); });
    }
    static void sort(std::vector<SkillReport>& reports)
    {
        std::stable_sort(reports.begin(), reports.end(), [](const SkillReport& left, const SkillReport& right) {
            return keyOf(left.skill) < keyOf(right.skill);
        });
    }

    // Whether two skills belong to the same topic record (two skills without
    // a topic count as one run).
    static bool sameTopic(const std::shared_ptr<Skill>& left, const std::shared_ptr<Skill>& right)
    {
        const auto leftTopic = left ? left->topic() : nullptr;
        const auto rightTopic = right ? right->topic() : nullptr;
        if (!leftTopic || !rightTopic) {
            return !leftTopic && !rightTopic;
        }
        return leftTopic->objectID() == rightTopic->objectID();
    }

private:
    // A missing sequence or id sorts first.
    static std::pair<std::int32_t, std::int32_t> keyOf(const std::shared_ptr<Skill>& skill)
    {
        constexpr std::int32_t missing = std::numeric_limits<std::int32_t>::min();
        if (!skill) {
            return {missing, missing};
        }
        const auto topic = skill->topic();
        return {topic ? topic->sequence().value_or(missing) : missing, skill->entityId().value_or(missing)};
    }
};

} // namespace quorvane
