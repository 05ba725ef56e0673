/*
 * Holds the state every story executor shares: the window size read when it is constructed, a weak
 * hold on the story scene, the frame and the scene data. executeFor only stores its arguments
 * through initProperties. reportEnd later hands that stored frame and data back to the scene.
 * onBeforeEndExecution drops the scene, so any report after it reaches nothing. The character
 * lookups read names from the stored frame and resolve them in the stored scene data.
 */
#include "story/executors/BaseExecutor.h"

#include <spdlog/spdlog.h>

#include "characters/Character.h"
#include "platform/engine/Director.h"
#include "platform/skeleton/SkeletonNode.h"
#include "story/StoryScene.h"
#include "story/executors/SceneData.h"
#include "story/frames/AnimationFrameData.h"

namespace quorvane {

BaseExecutor::BaseExecutor() : szWin(Director::getSharedInstance().getWinSize())
{}

std::shared_ptr<SceneData> BaseExecutor::executeFor(const std::shared_ptr<StoryScene>& storyScene,
                                                    const FrameData& frame, std::shared_ptr<SceneData> data)
{
    initProperties(storyScene, frame, std::move(data));
    return sceneData;
}

void BaseExecutor::onBeforeEndExecution()
{
    scene.reset();
}

void BaseExecutor::initProperties(const std::shared_ptr<StoryScene>& storyScene, const FrameData& frame,
                                  std::shared_ptr<SceneData> data)
{
    scene = storyScene;
    frameData = frame;
    sceneData = std::move(data);
}

void BaseExecutor::reportEnd()
{
    // The lock fails once onBeforeEndExecution has reset the scene or the scene itself is gone,
    // and the end report is then dropped without a trace.
    if (auto storyScene = scene.lock()) {
        storyScene->endCurrentFrameAndContinue(frameData, sceneData, this);
    }
}

Size BaseExecutor::rootNodeSize(const Node& node)
{
    if (const auto* skeleton = dynamic_cast<const SkeletonNode*>(&node)) {
        return skeleton->boundingBox().size;
    }
    return node.getBoundingBox().size;
}

double BaseExecutor::rootNodeCentreOffsetX(const Node& node)
{
    const auto* skeleton = dynamic_cast<const SkeletonNode*>(&node);
    // A skeleton's node has no content size, so its own box around what it shows is used. A
    // positive result means the drawn middle lies right of the node's position.
    const Rect box = skeleton ? skeleton->boundingBox() : node.getBoundingBox();
    return box.getMidX() - node.getPosition().x;
}

std::shared_ptr<Character> BaseExecutor::getNamed(const std::optional<std::string>& name) const
{
    // An absent name or missing scene data gives nullptr with no warning; only a present name that
    // the data does not hold is logged.
    if (!name || !sceneData) {
        return nullptr;
    }
    auto character = sceneData->getCharacterWithName(*name);
    if (!character) {
        spdlog::warn("{}: no character \"{}\" in the scene", frameData.getType(), *name);
    }
    return character;
}

std::shared_ptr<Character> BaseExecutor::getCharacter() const
{
    return getNamed(AnimationFrameData(frameData).getCharacterName());
}

std::shared_ptr<Character> BaseExecutor::getRuveduzCharacter() const
{
    return getNamed(AnimationFrameData(frameData).getRuveduzCharacterName());
}

} // namespace quorvane
