/*
 * Switches the scene's background music to the file named in the frame, then returns the scene
 * data at once.
 */
#include "story/executors/ChangeBackgroundMusicExecutor.h"

#include "story/StoryScene.h"
#include "story/frames/SoundFrameData.h"

namespace quorvane {

std::shared_ptr<SceneData> ChangeBackgroundMusicExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                                     const FrameData& frameData,
                                                                     std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    const SoundFrameData sound(frameData);
    // The file name must resolve and the scene must exist; if either is missing, the frame just
    // passes the scene data on.
    if (const auto file = sound.absoluteMusicFileName(); file && scene) {
        scene->playBackgroundMusic(*file, false);
    }
    return getSceneData();
}

} // namespace quorvane
