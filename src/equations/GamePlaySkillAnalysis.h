#pragma once
// The smallest wanted answer of a learner's last ended play, which answer
// choice avoids when it picks the answers of a new play. A plain value,
// made by findLastGamePlaySkillAnalysisFor on the store's default context.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/store/ManagedObjectContext.h"

namespace quorvane {

class GamePlay;
class SkillType;

class GamePlaySkillAnalysis {
public:
    GamePlaySkillAnalysis(std::shared_ptr<SkillType> skillType, std::int32_t studentId);

    // The analysis for the learner; its answer stays unset when the learner
    // has no ended play. The skill type does not narrow the look-up, and the
    // answers compare as the store keeps them, as texts ("12" before "7").
    static GamePlaySkillAnalysis findLastGamePlaySkillAnalysisFor(const std::shared_ptr<SkillType>& skillType,
                                                                  std::int32_t studentId);
    // The learner's last ended play (highest entityId), or an empty list.
    static std::vector<std::shared_ptr<GamePlay>>
    getGamePlayToConsiderFor(std::int32_t studentId, const std::shared_ptr<ManagedObjectContext>& context);

    const std::shared_ptr<SkillType>& skillType() const { return skillTypeRecord; }
    std::int32_t studentId() const { return student; }
    std::optional<int> lastSessionMinAnswer() const { return minAnswer; }
    void setLastSessionMinAnswer(std::optional<int> answer) { minAnswer = answer; }

private:
    std::shared_ptr<SkillType> skillTypeRecord;
    std::int32_t student = 0;
    std::optional<int> minAnswer;
};

} // namespace quorvane
