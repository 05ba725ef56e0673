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

    // The analysis for the learner: the smallest wanted answer, as a number,
    // of the equations of the learner's last ended play, leaving out blank
    // candies. It stays unset when the learner has no ended play or the play
    // has no answer to read. The skill type does not narrow the look-up.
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
