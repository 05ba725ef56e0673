#pragma once
// App-wide questions about a learner: the current story scene, whether a
// play's candies count towards story progress, the skill type a play tests
// and the prompt it asks. FullAppStrategy is the implementation; callers
// make one when they need it.
#include <cstdint>
#include <memory>

#include "platform/store/ManagedObjectContext.h"

namespace quorvane {

class SkillType;
class StudentScene;
class TopicResultSubType;

class AppStrategy {
public:
    virtual ~AppStrategy() = default;

    // The learner's first scene by sequence not yet completed, else the last;
    // null when the learner has no scene rows.
    virtual std::shared_ptr<StudentScene> getCurrentSceneFor(std::int32_t studentId) = 0;
    virtual std::shared_ptr<StudentScene> getCurrentSceneFor(std::int32_t studentId,
                                                             const std::shared_ptr<ManagedObjectContext>& context) = 0;
    virtual bool shouldUpdateCandyCountFor(std::int32_t studentId) = 0;
    virtual bool shouldUpdateCandyCountFor(std::int32_t studentId,
                                           const std::shared_ptr<ManagedObjectContext>& context) = 0;
    virtual std::shared_ptr<SkillType> findSkillTypeToBeTested(std::int32_t studentId) = 0;
    virtual std::shared_ptr<TopicResultSubType>
    findTopicResultSubTypeFor(std::int32_t studentId, const std::shared_ptr<SkillType>& skillType) = 0;
};

} // namespace quorvane
