/*
 * Checks both characters of a victim attack, brings the attacker's node forward and hands the pair
 * to the subclass's attack script. The script schedules its steps with afterDelay and closes with
 * positionDovu, which ends the frame. A missing character or scene ends the frame on the next tick
 * instead.
 */
#include "story/executors/BaseVictimAttackExecutor.h"

#include "characters/Character.h"
#include "platform/engine/Node.h"
#include "platform/engine/RunLoop.h"
#include "story/StoryScene.h"

namespace quorvane {

std::shared_ptr<SceneData> BaseVictimAttackExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                                const FrameData& frameData,
                                                                std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    auto victim = getCharacter();
    auto attacker = getRuveduzCharacter();
    if (!victim || !attacker || !scene) {
        endOnNextTick();
        return getSceneData();
    }
    if (auto root = attacker->getRootNode(); root && root->getParent()) {
        // The attacker is reordered within its own parent; a root with no parent keeps its order.
        root->getParent()->reorderChild(root.get(), AttackerZ);
    }
    attack(victim, attacker);
    return getSceneData();
}

void BaseVictimAttackExecutor::afterDelay(double seconds, std::function<void()> call)
{
    // Weakly on the story scene, whose exit cancels its pending calls; the
    // call itself holds this executor until then.
    const std::weak_ptr<void> scene = std::static_pointer_cast<Node>(getScene());
    RunLoop::getSharedInstance().performSelectorAfterDelay(
        scene, [keep = shared_from_this(), call = std::move(call)] { call(); }, seconds);
}

void BaseVictimAttackExecutor::playZap()
{
    if (auto scene = getScene()) {
        scene->playSound(ZapSound);
    }
}

void BaseVictimAttackExecutor::positionDovu(const std::shared_ptr<Character>& victim)
{
    const Point start = cellPoint(RestartColumn, StoryRow);
    // Only x moves to the first cell's point; the victim keeps its own y.
    victim->setPosition(Point{start.x, victim->getPosition().y});
    victim->setVisible(true);
    // exitIfDone ignores any repeat, so a second arrival here cannot end the frame twice.
    exitIfDone();
}

} // namespace quorvane
