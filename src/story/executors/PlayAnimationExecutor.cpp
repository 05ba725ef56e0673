/*
 * Starts or stops one named skeleton animation of a character from the frame data. It acts at once
 * and hands the scene data on unchanged.
 */
#include "story/executors/PlayAnimationExecutor.h"

#include "characters/Character.h"
#include "story/executors/SceneData.h"
#include "story/frames/AnimationFrameData.h"

namespace quorvane {

std::shared_ptr<SceneData> PlayAnimationExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                             const FrameData& frameData,
                                                             std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    const AnimationFrameData animation(frameData);
    const auto characterName = animation.getCharacterName();
    const auto animationName = animation.getAnimationName();
    // A missing character name, animation name or scene data makes the frame do nothing; the scene
    // data is still returned for the next frames.
    if (!characterName || !animationName || !getSceneData()) {
        return getSceneData();
    }
    // An unknown character name is ignored without a log. Any command but "Stop", including none,
    // plays the animation.
    if (auto character = getSceneData()->getCharacterWithName(*characterName)) {
        if (frameData.getCommand() == StopCommand) {
            character->stopAnimation(*animationName);
        } else {
            character->playAnimation(*animationName, animation.isAnimationLooped());
        }
    }
    return getSceneData();
}

} // namespace quorvane
