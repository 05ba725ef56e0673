/*
 * Sets the logged-in student's stored candy count to zero; the frame returns at once.
 */
#include "story/executors/ConsumeCandiesExecutor.h"

#include "data/model/Student.h"
#include "data/settings/Session.h"

namespace quorvane {

std::shared_ptr<SceneData> ConsumeCandiesExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                              const FrameData& frameData,
                                                              std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    // With no logged-in student, nothing is stored.
    if (const auto studentId = Session::getSharedInstance().getLoggedInStudentId()) {
        // Writes 0 as the new total for that student.
        Student::updateCandiesCountFor(*studentId, 0);
    }
    return getSceneData();
}

} // namespace quorvane
