/*
 * Looks up the factory under the frame's type plus "Executor": a "TimeDelay" frame gives
 * "TimeDelayExecutor".
 */
#include "story/executors/SceneFrameExecutorBuilder.h"

#include "story/executors/SceneFrameExecutor.h"
#include "story/frames/FrameData.h"

namespace quorvane {

std::shared_ptr<SceneFrameExecutor> SceneFrameExecutorBuilder::buildFor(const FrameData& frameData)
{
    return registry.create(frameData.getType() + ExecutorSuffix);
}

} // namespace quorvane
