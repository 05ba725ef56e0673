/*
 * Implements the life every gate shares. setupWith stores the key and three blocks and places the
 * gate one view height down, sliding up; onEnter switches off the parent's touches, adds the
 * frosted backdrop and runs the on-begin block; onExit undoes all of that and clears the key and
 * blocks. disappearAndCleanup slides the gate back down and then removes it from its parent. The
 * close button and callSuccess run the failure and success blocks through local copies, so a block
 * that closes the gate does not destroy itself mid-call.
 */
#include "parents/BaseParentalGateScene.h"

#include <spdlog/spdlog.h>

#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/MoveTo.h"
#include "platform/engine/actions/Sequence.h"
#include "shell/media/QuorvaneCocosUtil.h"

namespace quorvane {

BaseParentalGateScene::BaseParentalGateScene() = default;

BaseParentalGateScene::~BaseParentalGateScene()
{
    // A gate still on screen at exit goes after the log has shut down.
    if (auto* logger = spdlog::default_logger_raw()) {
        logger->info("Parental gate deallocating!");
    }
}

void BaseParentalGateScene::setupWith(const std::string& key, SuccessCallBack success, FailureCallBack failure,
                                      OnBeginCallBack onBegin)
{
    parentalGateKey = key;
    successCallBack = std::move(success);
    failureCallBack = std::move(failure);
    onBeginCallBack = std::move(onBegin);
    setPosition(Point{0.0, -getWinSize().height});
    // From (0, -height) to (0, 0) over SlideSeconds; disappearAndCleanup runs the same move in
    // reverse.
    runAction(MoveTo::create(SlideSeconds, Point{0.0, 0.0}));
}

void BaseParentalGateScene::disappearAndCleanup()
{
    // Weak, so the queued removal holds no reference and does nothing if the gate is already gone
    // when the slide ends.
    const std::weak_ptr<Node> gate = weakAs<Node>();
    runAction(
        Sequence::create({MoveTo::create(SlideSeconds, Point{0.0, -getWinSize().height}), CallFunc::create([gate] {
                              if (auto self = gate.lock()) {
                                  self->removeFromParentAndCleanup(true);
                              }
                          })}));
}

bool BaseParentalGateScene::isExitButtonHandled()
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    if (failureCallBack) {
        // A copy: the block may close the gate, which drops the fields.
        const auto call = failureCallBack;
        call();
    }
    return true;
}

void BaseParentalGateScene::onEnter()
{
    QuorvaneActLayerBase::onEnter();
    setUserInteractionEnabled(true);
    if (Node* parent = getParent()) {
        disableTouches(*parent);
    }
    auto backdrop = QuorvaneCocosUtil::getSharedInstance().getFrostedBackgroundSprite();
    const Size view = getWinSize();
    backdrop->setPosition(Point{view.width / 2.0, view.height / 2.0});
    addChild(backdrop, FrostedBackdropZ, FrostedBackdropTag);
    if (onBeginCallBack) {
        // Copied for the same reason as the failure block: the block may close the gate and clear
        // the field.
        const auto call = onBeginCallBack;
        call();
    }
    playIntroMusic();
}

void BaseParentalGateScene::onExit()
{
    // The backdrop is removed by its tag first, then every remaining child.
    removeChildByTag(FrostedBackdropTag, true);
    removeAllChildrenWithCleanup(true);
    stopAllActions();
    // Undoes the disableTouches call made on the parent in onEnter.
    reEnableDisabledTouches();
    parentalGateKey.clear();
    successCallBack = nullptr;
    failureCallBack = nullptr;
    onBeginCallBack = nullptr;
    QuorvaneActLayerBase::onExit();
}

void BaseParentalGateScene::callSuccess()
{
    if (successCallBack) {
        const auto call = successCallBack;
        // The block receives the key stored by setupWith.
        call(parentalGateKey);
    }
}

} // namespace quorvane
