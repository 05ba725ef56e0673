/*
 * Makes the character super-jump to the frame's cell by raising an event that its jump power
 * handles, instead of building its own actions. The power's "ended" answer reaches
 * onAnimationEnded through the event callback. A watchdog on the scene calls the same method after
 * BaseEventExecutor::WatchdogSeconds. The `ended` flag lets the base onAnimationEnded run only
 * once, whichever comes first.
 */
#include "story/executors/SuperJumpAnimationExecutor.h"

#include <spdlog/spdlog.h>

#include "characters/BadCharacter.h"
#include "characters/Character.h"
#include "characters/events/BaseEvent.h"
#include "characters/events/BaseEventContext.h"
#include "characters/events/EventPayload.h"
#include "characters/events/EventType.h"
#include "characters/powers/SuperJumpEventHandler.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/Sequence.h"
#include "story/StoryScene.h"
#include "story/executors/BaseEventExecutor.h"
#include "story/executors/SceneData.h"
#include "story/frames/AnimationFrameData.h"

namespace quorvane {

std::vector<std::shared_ptr<FiniteTimeAction>> SuperJumpAnimationExecutor::getActionSequence()
{
    // The flag is reset on each run, so a reused executor can end again.
    ended = false;
    auto character = getCharacter();
    auto scene = getScene();
    if (character && scene) {
        startWatchdog();
        const AnimationFrameData animation(getFrameData());
        const Point cell = animation.getPosition();
        EventPayload::Dictionary data{
            {SuperJumpEventHandler::FinishFlagKey, NoShake},
            {SuperJumpEventHandler::TargetCellKey, Point{double(int(cell.x)), double(int(cell.y))}}};
        // Without scene data there is no good character. The character itself is also passed as
        // the bad one only when it is a BadCharacter.
        auto good = getSceneData() ? getSceneData()->getCharacterWithName(GoodCharacterName) : nullptr;
        auto bad = std::dynamic_pointer_cast<BadCharacter>(character) ? character : nullptr;
        auto self = std::static_pointer_cast<SuperJumpAnimationExecutor>(shared_from_this());
        auto event = BaseEvent::eventWithType(
            EventTypeSuperJump, std::move(data), character, self,
            [raw = self.get()](const std::any&) { raw->onAnimationEnded(); }, EventTypeSuperJumpEnded);
        character->performActionsOnEvent(event, BaseEventContext::contextWithLand(scene->getLand(), good, bad, scene));
    } else {
        spdlog::warn("{}: no character to jump", getFrameData().getType());
        auto self = std::static_pointer_cast<SuperJumpAnimationExecutor>(shared_from_this());
        return {CallFunc::create([self] { self->onAnimationEnded(); })};
    }
    // A zero delay gives the base class an action to run while the jump happens outside it.
    return {DelayTime::create(0.0)};
}

// Both the power's answer and the watchdog arrive here, and the flag drops the later one.
void SuperJumpAnimationExecutor::onAnimationEnded()
{
    if (ended) {
        return;
    }
    ended = true;
    BaseAnimationExecutor::onAnimationEnded();
}

// The scene is dereferenced unchecked, so this runs only after getActionSequence has checked it.
// The weak pointer means the pending watchdog does not keep the executor alive.
void SuperJumpAnimationExecutor::startWatchdog()
{
    // Our own guard, as for the event frames: a jump no power answers would
    // otherwise hold the story for good.
    auto scene = getScene();
    const std::weak_ptr<BaseExecutor> weak = weak_from_this();
    scene->runAction(
        Sequence::create({DelayTime::create(BaseEventExecutor::WatchdogSeconds), CallFunc::create(weak, [weak] {
                              auto self = std::static_pointer_cast<SuperJumpAnimationExecutor>(weak.lock());
                              if (self && !self->ended && self->getScene()) {
                                  spdlog::warn("{}: no answer after {} s; the frame ends",
                                               self->getFrameData().getType(), BaseEventExecutor::WatchdogSeconds);
                                  self->onAnimationEnded();
                              }
                          })}));
}

} // namespace quorvane
