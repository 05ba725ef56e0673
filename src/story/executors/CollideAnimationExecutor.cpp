/*
 * Makes the frame's character hop forward into the scene's "Shield" and dip back. The shield plays
 * its glow between the two hops. The last callback lets the executor finish the frame.
 */
#include "story/executors/CollideAnimationExecutor.h"

#include "characters/Character.h"
#include "platform/engine/Node.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/JumpBy.h"
#include "platform/engine/actions/Sequence.h"
#include "story/executors/SceneData.h"

namespace quorvane {

std::shared_ptr<SceneData> CollideAnimationExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                                const FrameData& frameData,
                                                                std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    auto character = getCharacter();
    // With no character, the frame ends on the next tick rather than hanging.
    if (!character) {
        endOnNextTick();
        return getSceneData();
    }
    // Z 101 within the parent draws the character above any sibling with a lower order during the
    // hop.
    if (auto root = character->getRootNode(); root && root->getParent()) {
        root->getParent()->reorderChild(root.get(), CollideZ);
    }
    // The shield is held weakly; if it is gone at impact, showImpact gets null and does nothing.
    const std::weak_ptr<Character> shield = getNamed(ShieldName);
    // Captured strongly in the last callback, so the executor lives until exitIfDone runs.
    auto self = this->self<CollideAnimationExecutor>();
    // The first hop is 35 right with a 25-high arc; the second is 35 back with a -25 arc, a dip.
    // Each takes 0.25 s, so the glow starts at 0.25 s and the frame checks for its end at 0.5 s.
    character->runAction(Sequence::create({
        JumpBy::create(HopSeconds, Point{HopWidth, 0.0}, HopHeight, 1),
        CallFunc::create([shield] { showImpact(shield.lock()); }),
        JumpBy::create(HopSeconds, Point{-HopWidth, 0.0}, -HopHeight, 1),
        CallFunc::create([self] { self->exitIfDone(); }),
    }));
    return getSceneData();
}

void CollideAnimationExecutor::showImpact(const std::shared_ptr<Character>& shield)
{
    if (shield) {
        // Plays the glow once, without a loop.
        shield->playAnimation(GlowAnimation, false);
    }
}

} // namespace quorvane
