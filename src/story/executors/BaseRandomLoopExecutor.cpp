/*
 * Runs a character's repeating step loop. executeFor records the character name. For a stop frame
 * it sets the stop flag; otherwise it bumps the character's animation generation and plays the
 * first step with an empty object. Each later step reaches playAnimation from the raised event's
 * callback. It checks the stop flag and the generation recorded at start, then calls raiseStep.
 * The stepping flag catches a step that is answered inside raiseStep itself.
 */
#include "story/executors/BaseRandomLoopExecutor.h"

#include <spdlog/spdlog.h>

#include "characters/GameController.h"
#include "characters/events/EventCallbackArguments.h"
#include "characters/events/EventContext.h"
#include "platform/engine/Node.h"
#include "platform/engine/actions/CallFunc.h"
#include "story/StoryScene.h"
#include "story/executors/SceneData.h"
#include "story/frames/PlayFrameData.h"

namespace quorvane {

std::shared_ptr<SceneData> BaseRandomLoopExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                              const FrameData& frameData,
                                                              std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    const PlayFrameData play(frameData);
    // A frame with no character name uses the empty name. Unless the scene data holds a character
    // under that name, startAnimationFor does nothing, the generation reads 0 and the first step
    // finds no character, so the loop ends at once.
    name = play.getCharacterName().value_or("");
    if (!getSceneData()) {
        return getSceneData();
    }
    if (play.isAnimationToBeStopped()) {
        stopAnimation();
        return getSceneData();
    }
    getSceneData()->startAnimationFor(name);
    // The generation is read after the bump. For example, a first start for a name makes it 1 and
    // a second start makes it 2, so the loop still holding 1 stops at its next step.
    generation = getSceneData()->getAnimationGenerationFor(name);
    playAnimation(std::any{});
    return getSceneData();
}

void BaseRandomLoopExecutor::playAnimation(const std::any& object)
{
    const auto& data = getSceneData();
    if (!data) {
        return;
    }
    // A later frame that starts this character's loop again bumps the
    // generation: the older loop then stops instead of running beside it.
    if (data->isAnimationToBeStoppedFor(name) || data->getAnimationGenerationFor(name) != generation) {
        spdlog::debug("Stopping the animation for: {}", name);
        return;
    }
    auto character = data->getCharacterWithName(name);
    auto scene = getScene(object);
    if (!character || !scene) {
        return;
    }
    if (stepping) {
        // Answered within the step itself (a refused move): the next step
        // waits a tick, so a character that cannot move does not recurse.
        auto keep = self();
        // The deferred step is queued only when the scene is a Node; for any other scene the step
        // is dropped and the loop ends here.
        if (auto node = std::dynamic_pointer_cast<Node>(scene)) {
            node->runAction(CallFunc::create([keep, object] { keep->playAnimation(object); }));
        }
        return;
    }
    // The flag is set only while raiseStep runs, so only a callback arriving re-entrantly is
    // deferred; answers on later ticks step directly.
    stepping = true;
    raiseStep(character, scene);
    stepping = false;
}

void BaseRandomLoopExecutor::stopAnimation()
{
    if (getSceneData()) {
        getSceneData()->stopAnimationFor(name);
    }
}

std::shared_ptr<GameController> BaseRandomLoopExecutor::getScene(const std::any& object) const
{
    // A callback's context scene wins over the frame's story scene, which is held weakly and may
    // already be gone.
    if (const auto* arguments = std::any_cast<EventCallbackArguments>(&object);
        arguments && arguments->context && arguments->context->scene()) {
        return arguments->context->scene();
    }
    return BaseExecutor::getScene();
}

std::shared_ptr<BaseRandomLoopExecutor> BaseRandomLoopExecutor::self()
{
    // shared_from_this needs the executor to be owned by a shared_ptr already, as it is when the
    // story scene holds it.
    return std::static_pointer_cast<BaseRandomLoopExecutor>(shared_from_this());
}

} // namespace quorvane
