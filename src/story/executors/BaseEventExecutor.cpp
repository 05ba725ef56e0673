/*
 * Runs event-driven frames. executeFor clears done, arms a watchdog, and calls the member's raise
 * with raising set. A raised event calls exitIfDone when it ends, and exitIfDone reports the end
 * only once. An answer that arrives during raise is deferred to an action run on the scene.
 * Without an answer, the watchdog ends the frame after WatchdogSeconds.
 */
#include "story/executors/BaseEventExecutor.h"

#include <spdlog/spdlog.h>

#include "characters/Character.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/BaseEventContext.h"
#include "platform/engine/Node.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/Sequence.h"
#include "story/StoryScene.h"
#include "story/executors/SceneData.h"
#include "story/frames/AnimationFrameData.h"

namespace quorvane {

std::shared_ptr<SceneData> BaseEventExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                         const FrameData& frameData,
                                                         std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    // This is cleared on each run, so an executor used again can end again.
    done = false;
    startWatchdog();
    raising = true;
    raise();
    raising = false;
    return getSceneData();
}

void BaseEventExecutor::exitIfDone()
{
    // Later answers, and the watchdog after an answer, are ignored here.
    if (done) {
        return;
    }
    done = true;
    if (!raising) {
        reportEnd();
        return;
    }
    // Answered while still starting: the scene takes the end from the next
    // tick, after this frame has been set going.
    if (auto scene = getScene()) {
        const std::weak_ptr<BaseExecutor> weak = weak_from_this();
        scene->runAction(CallFunc::create(weak, [weak] {
            if (auto self = std::static_pointer_cast<BaseEventExecutor>(weak.lock())) {
                self->reportEnd();
            }
        }));
    }
}

void BaseEventExecutor::raiseEvent(int type, EventPayload data, const std::shared_ptr<Character>& target,
                                   const std::shared_ptr<Character>& good, const std::shared_ptr<Character>& bad,
                                   int endType)
{
    auto scene = getScene();
    // With no target or no scene, nothing is raised, and only the watchdog can end the frame.
    if (!target || !scene) {
        return;
    }
    auto self = std::static_pointer_cast<BaseEventExecutor>(shared_from_this());
    auto event = BaseEvent::eventWithType(
        type, std::move(data), target, self, [raw = self.get()](const std::any&) { raw->exitIfDone(); }, endType);
    // The context carries the scene's land, the good and bad characters, and the scene.
    target->performActionsOnEvent(event, BaseEventContext::contextWithLand(scene->getLand(), good, bad, scene));
}

void BaseEventExecutor::stopGridMove(const std::shared_ptr<Character>& character)
{
    if (!character) {
        return;
    }
    // The stop is sent only when the tagged move action is actually running.
    if (auto root = character->getRootNode(); root && root->getActionByTag(MoveActionTag)) {
        root->stopActionByTag(MoveActionTag);
    }
}

void BaseEventExecutor::startWatchdog()
{
    // Our own guard, not part of the frame's contract: a follow-up that never
    // comes (no power answers) would otherwise hold the story for good.
    auto scene = getScene();
    if (!scene) {
        return;
    }
    const std::weak_ptr<BaseExecutor> weak = weak_from_this();
    scene->runAction(Sequence::create({DelayTime::create(WatchdogSeconds), CallFunc::create(weak, [weak] {
                                           auto self = std::static_pointer_cast<BaseEventExecutor>(weak.lock());
                                           // The guard does nothing if the frame has already been
                                           // answered or the scene is gone.
                                           if (self && !self->done && self->getScene()) {
                                               spdlog::warn("{}: no answer after {} s; the frame ends",
                                                            self->getFrameData().getType(), WatchdogSeconds);
                                               self->exitIfDone();
                                           }
                                       })}));
}

} // namespace quorvane
