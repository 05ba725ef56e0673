#include "story/executors/SceneFrameExecutorBuilder.h"

#include "story/executors/SceneFrameExecutor.h"
#include "story/frames/FrameData.h"

namespace quorvane {

SceneFrameExecutorBuilder& SceneFrameExecutorBuilder::getSharedInstance()
{
    static SceneFrameExecutorBuilder instance;
    return instance;
}

void SceneFrameExecutorBuilder::registerExecutor(const std::string& executorClass, Factory factory)
{
    factories[executorClass] = std::move(factory);
}

void SceneFrameExecutorBuilder::removeExecutor(const std::string& executorClass)
{
    factories.erase(executorClass);
}

bool SceneFrameExecutorBuilder::hasExecutor(const std::string& executorClass) const
{
    return factories.count(executorClass) != 0;
}

std::shared_ptr<SceneFrameExecutor> SceneFrameExecutorBuilder::buildFor(const StoryScene*,
                                                                        const FrameData& frameData) const
{
    const auto found = factories.find(frameData.getType() + ExecutorSuffix);
    if (found == factories.end() || !found->second) {
        return nullptr;
    }
    return found->second();
}

} // namespace quorvane
