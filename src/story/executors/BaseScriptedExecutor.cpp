/*
 * Gives scripted frames a one-shot end, a deferred end for frames that cannot start, and helpers
 * for grid moves, character sizes and land cells. exitIfDone is the only path here to reportEnd,
 * and the done flag lets it through once.
 */
#include "story/executors/BaseScriptedExecutor.h"

#include <spdlog/spdlog.h>

#include "characters/Character.h"
#include "characters/land/LandGrid.h"
#include "platform/engine/Node.h"
#include "platform/engine/actions/CallFunc.h"
#include "story/StoryScene.h"
#include "story/executors/SceneData.h"
#include "story/frames/AnimationFrameData.h"

namespace quorvane {

void BaseScriptedExecutor::exitIfDone()
{
    if (done) {
        return;
    }
    done = true;
    reportEnd();
}

void BaseScriptedExecutor::endOnNextTick()
{
    auto scene = getScene();
    if (!scene) {
        return;
    }
    // The pending action holds the executor only weakly; if the executor is freed before the tick,
    // the call does nothing.
    const std::weak_ptr<BaseExecutor> weak = weak_from_this();
    // Deferring to the next tick lets executeFor return its scene data before the scene hears that
    // the frame has ended.
    scene->runAction(CallFunc::create(weak, [weak] {
        if (auto executor = std::static_pointer_cast<BaseScriptedExecutor>(weak.lock())) {
            executor->exitIfDone();
        }
    }));
}

void BaseScriptedExecutor::stopGridMove(const std::shared_ptr<Character>& character)
{
    if (!character) {
        return;
    }
    // Only the action tagged MoveActionTag is stopped; the character's other actions keep running.
    if (auto root = character->getRootNode(); root && root->getActionByTag(MoveActionTag)) {
        root->stopActionByTag(MoveActionTag);
    }
}

Size BaseScriptedExecutor::boxOf(const Character& character)
{
    const auto root = character.getRootNode();
    return root ? rootNodeSize(*root) : Size{};
}

Point BaseScriptedExecutor::cellPoint(int column, int row) const
{
    auto scene = getScene();
    auto land = scene ? scene->getLand() : nullptr;
    // Without a scene or a land the origin is returned.
    return land ? land->grid2ContentCoord(float(column), float(row)) : Point{};
}

} // namespace quorvane
