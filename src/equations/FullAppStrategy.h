#pragma once
// The app strategy of the game: a learner's current story scene, whether a
// play's candies count (always), the skill type a play tests (the enabled,
// unfinished one of lowest sequence, else one drawn at random) and the
// prompt of a skill type's topic among the learner's enabled result types.
// Holds nothing; callers make one when they need it. Main thread only.
#include "equations/AppStrategy.h"

namespace quorvane {

class FullAppStrategy : public AppStrategy {
public:
    std::shared_ptr<StudentScene> getCurrentSceneFor(std::int32_t studentId) override;
    std::shared_ptr<StudentScene> getCurrentSceneFor(std::int32_t studentId,
                                                     const std::shared_ptr<ManagedObjectContext>& context) override;
    bool shouldUpdateCandyCountFor(std::int32_t studentId) override;
    bool shouldUpdateCandyCountFor(std::int32_t studentId,
                                   const std::shared_ptr<ManagedObjectContext>& context) override;
    // Null only for a learner without any skill summary.
    std::shared_ptr<SkillType> findSkillTypeToBeTested(std::int32_t studentId) override;
    // A prompt of the skill type's topic (TopicResultSubType::findEnabledFor);
    // null when the skill type has no topic. Throws EquationGenerationError
    // when the topic has no prompt at all.
    std::shared_ptr<TopicResultSubType> findTopicResultSubTypeFor(std::int32_t studentId,
                                                                  const std::shared_ptr<SkillType>& skillType) override;
};

} // namespace quorvane
