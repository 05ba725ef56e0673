#include "story/executors/BaseExecutor.h"

#include "platform/engine/Director.h"
#include "platform/skeleton/SkeletonNode.h"
#include "story/StoryScene.h"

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

} // namespace quorvane
