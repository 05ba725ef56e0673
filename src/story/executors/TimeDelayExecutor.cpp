/*
 * Plays a timed pause. It looks up the frame's named character or sprite in the scene data,
 * falling back to the scene itself, and runs a delay-then-callback sequence on that node; the
 * callback reports the end. finishNow takes the same path with a fixed FinishNowSeconds delay on
 * the scene. The callback holds the executor only weakly, so an executor already gone when the
 * delay fires reports nothing.
 */
#include "story/executors/TimeDelayExecutor.h"

#include "characters/Character.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/Sequence.h"
#include "story/StoryScene.h"
#include "story/executors/SceneData.h"
#include "story/frames/TimeDelayFrameData.h"

namespace quorvane {

std::shared_ptr<SceneData> TimeDelayExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                         const FrameData& frameData,
                                                         std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    const TimeDelayFrameData delay(frameData);
    std::shared_ptr<Node> node;
    // A name is looked up first as a character, whose root node carries the delay, then as a
    // sprite; a name found as neither leaves node empty.
    if (const auto name = delay.getCharacterName(); name && getSceneData()) {
        if (auto character = getSceneData()->getCharacterWithName(*name)) {
            node = character->getRootNode();
        } else {
            node = getSceneData()->getSpriteWithName(*name);
        }
    }
    // With no name, no scene data or no match, the delay runs on the scene node, so the frame
    // still ends unless the scene is null too.
    if (!node) {
        node = scene;
    }
    if (node) {
        runDelay(*node, delay.duration());
    }
    return getSceneData();
}

void TimeDelayExecutor::finishNow()
{
    if (auto scene = getScene()) {
        runDelay(*scene, FinishNowSeconds);
    }
}

void TimeDelayExecutor::runDelay(Node& node, double seconds)
{
    // Taking the weak pointer from this executor lets the callback find it again without keeping
    // it alive.
    const std::weak_ptr<BaseExecutor> weak = weak_from_this();
    node.runAction(Sequence::create({DelayTime::create(seconds), CallFunc::create(weak, [weak] {
                                         // lock gives null once the executor is destroyed, so a
                                         // delay that outlives its frame ends without reporting;
                                         // the static cast holds because the pointer came from
                                         // this TimeDelayExecutor.
                                         if (auto self = std::static_pointer_cast<TimeDelayExecutor>(weak.lock())) {
                                             self->reportEnd();
                                         }
                                     })}));
}

} // namespace quorvane
