/*
 * Runs the AddLand frame. It stores the frame's properties and asks the scene's land to add a
 * strip at the frame's Y position, truncated to an int. It returns the scene data as is, and adds
 * nothing when there is no scene or no land.
 */
#include "story/executors/AddLandExecutor.h"

#include "characters/land/LandGrid.h"
#include "story/StoryScene.h"
#include "story/frames/AnimationFrameData.h"

namespace quorvane {

std::shared_ptr<SceneData> AddLandExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                       const FrameData& frameData, std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    const AnimationFrameData frame(frameData);
    if (scene && scene->getLand()) {
        scene->getLand()->addLandAt(static_cast<int>(frame.getPositionY()), frame.isInverted(), *scene);
    }
    return getSceneData();
}

} // namespace quorvane
