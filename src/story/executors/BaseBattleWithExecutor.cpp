/*
 * Runs the scripted fight. executeFor looks up the frame's character and getRuveduzCharacter, and
 * ends on the next tick if either, or the scene, is missing. Otherwise it fixes the lift once from
 * the opponent, places the impact icon, registers a listener for the member's impact event, and
 * runs the member's script as one Sequence on the attacker. The step builders wrap calls in
 * CallFunc. Characters are held weakly, so a vanished character turns a step into nothing.
 * removeListener and exitStep hold the executor strongly until they run. The listening flag
 * decides whether an impact event flashes at all.
 */
#include "story/executors/BaseBattleWithExecutor.h"

#include "characters/Character.h"
#include "characters/GameController.h"
#include "characters/animation/AnimationEventCallbackData.h"
#include "platform/engine/Node.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/MoveBy.h"
#include "platform/engine/actions/RotateBy.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Spawn.h"
#include "story/StoryScene.h"

namespace quorvane {

std::shared_ptr<SceneData> BaseBattleWithExecutor::executeFor(const std::shared_ptr<StoryScene>& scene,
                                                              const FrameData& frameData,
                                                              std::shared_ptr<SceneData> sceneData)
{
    initProperties(scene, frameData, std::move(sceneData));
    auto attacker = getCharacter();
    auto opponent = getRuveduzCharacter();
    if (!attacker || !opponent || !scene) {
        // This ends the frame without running any script, because every step needs both
        // characters.
        endOnNextTick();
        return getSceneData();
    }
    // The lift is fixed here, so rise and drop move by the same amount, and a rise followed by a
    // drop returns to the starting height.
    lift = liftFor(*opponent);
    placeIconAtStart(opponent);
    addListener(attacker);
    attacker->runAction(Sequence::create(script(attacker, opponent)));
    return getSceneData();
}

void BaseBattleWithExecutor::showImpact()
{
    auto scene = getScene();
    if (!scene) {
        return;
    }
    if (auto icon = scene->getChildByTag(GameController::ImpactIconTag)) {
        // The flash lasts about 72 ms: 0.001 s in, 0.07 s held, 0.001 s out.
        icon->runAction(Sequence::create({FadeTo::create(FlashInSeconds, 1.0), DelayTime::create(FlashHoldSeconds),
                                          FadeTo::create(FlashOutSeconds, 0.0)}));
    }
    // The thud plays even when the icon is missing.
    scene->playSound(ThudSound);
}

void BaseBattleWithExecutor::positionImpactIconForOpponent(const std::shared_ptr<Character>& opponent, bool front)
{
    auto scene = getScene();
    auto icon = scene ? scene->getChildByTag(GameController::ImpactIconTag) : nullptr;
    if (!icon || !opponent) {
        return;
    }
    const Point ground = opponent->getGroundPosition();
    const Size box = boxOf(*opponent);
    // For a box 350 wide and 280 high: behind puts the icon 100 right of the ground point, front
    // puts it 50 left, and both raise it 200.
    const double factor = front ? FrontFactor : BehindFactor;
    icon->setPosition(Point{ground.x + factor * box.width / SideDivisor, ground.y + box.height / RiseDivisor});
    // Scaling is skipped for a zero width, which would divide by zero. A view 1000 wide and an
    // icon 50 wide give scale 2.0.
    if (const double width = icon->getContentSize().width; width > 0.0) {
        icon->setScale(getWinSize().width / IconWidthDivisor / width);
    }
}

void BaseBattleWithExecutor::placeIconAtStart(const std::shared_ptr<Character>& opponent)
{
    positionImpactIconForOpponent(opponent, false);
}

std::shared_ptr<FiniteTimeAction> BaseBattleWithExecutor::rise(double degrees) const
{
    return Spawn::create({MoveBy::create(RiseSeconds, Point{0.0, lift}), RotateBy::create(RiseSeconds, degrees)});
}

std::shared_ptr<FiniteTimeAction> BaseBattleWithExecutor::drop(double degrees) const
{
    return Spawn::create({MoveBy::create(RiseSeconds, Point{0.0, -lift}), RotateBy::create(RiseSeconds, degrees)});
}

std::shared_ptr<FiniteTimeAction> BaseBattleWithExecutor::startAttack(const std::shared_ptr<Character>& attacker)
{
    const std::weak_ptr<Character> weak = attacker;
    // The animation name is copied when the step is built, not when it runs.
    return CallFunc::create([weak, animation = std::string(attackAnimation())] {
        if (auto striker = weak.lock()) {
            striker->stopOtherAnimationsAndStart(animation, true);
        }
    });
}

std::shared_ptr<FiniteTimeAction> BaseBattleWithExecutor::stopAttack(const std::shared_ptr<Character>& attacker)
{
    const std::weak_ptr<Character> weak = attacker;
    return CallFunc::create([weak] {
        if (auto striker = weak.lock()) {
            striker->setIdleAnimations(true);
        }
    });
}

std::shared_ptr<FiniteTimeAction> BaseBattleWithExecutor::removeListener(const std::shared_ptr<Character>& attacker)
{
    const std::weak_ptr<Character> weak = attacker;
    auto self = this->self<BaseBattleWithExecutor>();
    return CallFunc::create([weak, self] {
        // The flag is cleared before the listener is removed, so any impact still delivered no
        // longer flashes.
        self->listening = false;
        if (auto striker = weak.lock()) {
            striker->removeEventListenerForTarget(self->listenerToken);
        }
    });
}

std::shared_ptr<FiniteTimeAction> BaseBattleWithExecutor::exitStep()
{
    auto self = this->self<BaseBattleWithExecutor>();
    return CallFunc::create([self] { self->exitIfDone(); });
}

std::shared_ptr<FiniteTimeAction> BaseBattleWithExecutor::onOpponent(const std::shared_ptr<Character>& opponent,
                                                                     std::function<void(Character&)> step)
{
    const std::weak_ptr<Character> weak = opponent;
    return CallFunc::create([weak, step = std::move(step)] {
        if (auto villain = weak.lock()) {
            step(*villain);
        }
    });
}

std::shared_ptr<FiniteTimeAction> BaseBattleWithExecutor::flip(const std::shared_ptr<Character>& attacker)
{
    const std::weak_ptr<Character> weak = attacker;
    // Toggles, so a second flip restores the facing.
    return CallFunc::create([weak] {
        auto striker = weak.lock();
        if (auto root = striker ? striker->getRootNode() : nullptr) {
            // This toggles the current facing instead of setting it, so two flips cancel out.
            root->setFlipX(!root->isFlipX());
        }
    });
}

void BaseBattleWithExecutor::addListener(const std::shared_ptr<Character>& attacker)
{
    // The listener holds the executor only weakly, and it is registered under listenerToken so
    // removeListener can find it.
    const std::weak_ptr<BaseExecutor> weak = weak_from_this();
    AnimationEventCallbackData listener;
    listener.callbackTarget = listenerToken;
    listener.callbackSelector = [weak](const std::any&) {
        auto self = std::static_pointer_cast<BaseBattleWithExecutor>(weak.lock());
        if (self && self->listening) {
            self->showImpact();
        }
    };
    listener.eventType = impactEvent();
    attacker->addEventListener(std::move(listener));
    // The flag is set only after registration, so impacts count from here until removeListener
    // runs.
    listening = true;
}

} // namespace quorvane
