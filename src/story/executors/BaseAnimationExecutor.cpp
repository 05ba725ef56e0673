/*
 * executeFor stores the frame, wraps the member's action and the end report in one Sequence inside
 * a Speed at NormalSpeed, and runs it on the character or the fallback node. Only a weak handle to
 * the Speed is kept. finishNow speeds it up through that handle. The end arrives through
 * onAnimationEnded, which drops the handle and reports the end.
 */
#include "story/executors/BaseAnimationExecutor.h"

#include <spdlog/spdlog.h>

#include "characters/Character.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Speed.h"
#include "story/StoryScene.h"
#include "story/executors/SceneData.h"
#include "story/frames/AnimationFrameData.h"

namespace quorvane {

std::shared_ptr<SceneData> BaseAnimationExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                             const FrameData& frameData,
                                                             std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    auto sequence = Sequence::create(getActionSequence());
    auto speed = Speed::create(sequence, NormalSpeed);
    // tag stays −1 when the member gives no action.
    speed->setTag(tag);
    currentActionWithSpeed = speed;
    runOnTarget(speed);
    return getSceneData();
}

void BaseAnimationExecutor::onBeforeEndExecution()
{
    currentActionWithSpeed.reset();
    BaseExecutor::onBeforeEndExecution();
}

void BaseAnimationExecutor::finishNow()
{
    // If the action has already ended, the handle is empty and nothing changes.
    if (auto speed = currentActionWithSpeed.lock()) {
        // At 3× speed, an action with 2 s left ends in about 0.67 s.
        speed->setSpeed(FinishNowSpeed);
    }
}

void BaseAnimationExecutor::onAnimationEnded()
{
    currentActionWithSpeed.reset();
    reportEnd();
}

std::shared_ptr<Character> BaseAnimationExecutor::getCharacter() const
{
    const AnimationFrameData animation(getFrameData());
    const auto name = animation.getCharacterName();
    // When the frame names no one or there is no scene data, this returns null, and getTargetNode
    // falls back to a sprite or the layer.
    if (!name || !getSceneData()) {
        return nullptr;
    }
    return getSceneData()->getCharacterWithName(*name);
}

double BaseAnimationExecutor::getDurationLogged() const
{
    // A missing key is only logged; the duration is still read from the frame.
    if (getFrameData().find(AnimationFrameData::InSecondsKey) == nullptr) {
        spdlog::warn("{} without \"inSeconds\" runs instantly", getFrameData().getType());
    }
    return AnimationFrameData(getFrameData()).duration();
}

std::shared_ptr<Node> BaseAnimationExecutor::getTargetNode() const
{
    if (auto character = getCharacter()) {
        return character->getRootNode();
    }
    const AnimationFrameData animation(getFrameData());
    if (const auto name = animation.getCharacterName(); name && getSceneData()) {
        if (auto sprite = getSceneData()->getSpriteWithName(*name)) {
            return sprite;
        }
    }
    // When nothing else matches, the layer itself is the target.
    return getScene();
}

std::vector<std::shared_ptr<FiniteTimeAction>> BaseAnimationExecutor::getActionSequence()
{
    // The end report holds the executor, so a frame ended early (non-blocking)
    // still lets its action run to the end; the report then reaches no scene.
    auto self = std::static_pointer_cast<BaseAnimationExecutor>(shared_from_this());
    auto ended = CallFunc::create([self] { self->onAnimationEnded(); });
    if (auto action = getSpriteAction()) {
        // The wrapping Speed takes the member action's tag.
        tag = action->getTag();
        return {action, ended};
    }
    return {ended};
}

void BaseAnimationExecutor::runOnTarget(const std::shared_ptr<Speed>& action)
{
    // A character runs the action through its own runAction, not through its root node.
    if (auto character = getCharacter()) {
        character->runAction(action);
    } else if (auto node = getTargetNode()) {
        node->runAction(action);
    }
}

} // namespace quorvane
