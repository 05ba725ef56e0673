// Clock and end of round (VortleScene, part of): the one-second tick, when
// the coach tips start and stop it, the end of a round and its report, the
// result screen, and the board's refresh behind a cover.
#include "board/VortleScene.h"

#include <algorithm>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "board/GameBoardDetail.h"
#include "board/PlaceholderResultLayer.h"
#include "board/PlayStrategy.h"
#include "board/ResultLayer.h"
#include "board/TipRunner.h"
#include "data/names/EventNames.h"
#include "data/services/AnalyticsSink.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/engine/Director.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/RemoveSelf.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/widgets/TextPlate.h"

namespace quorvane {

// Runs the round's one-second clock, hands it to and from the coach tips, and ends a round either
// on timeout or when the board is used up. A tip event goes through runTips to the tip runner, or
// straight to onTipForEventExecuted when there is none. That callback starts the clock unless the
// game is over or a two-player board is before its start, and it chains before-start tips into
// after-start tips. countDown takes a second off through updateCounter, gives a hint after idle
// seconds and, at zero, calls gameOver(0). The gameOver flag, set in onBeforeGameOver, makes every
// later tick, tip and end check do nothing. refreshBoard hides the board behind a tagged cover and
// swaps in a new scene; prepareToRevealBoard fades that cover out.
void VortleScene::runTips(const std::string& tipEvent)
{
    // With no runner, or once it has exited, the tip counts as done at once, so the clock still
    // starts and after-start tips still chain.
    if (!tipRunner || tipRunnerExited) {
        onTipForEventExecuted(tipEvent);
        return;
    }
    // A missing strategy or student id is sent as id 0.
    const auto studentId = strategy ? strategy->getStudentId() : std::nullopt;
    tipRunner->executeTipOnEvent(tipEvent, parameters, studentId.value_or(0));
}

void VortleScene::onBeforeActualStart()
{
    // Resumes the paused runner; with no runner, or an exited one, there is nothing to resume.
    if (tipRunner && !tipRunnerExited) {
        const auto studentId = strategy ? strategy->getStudentId() : std::nullopt;
        tipRunner->onContinueExecution(studentId.value_or(0));
    }
}

void VortleScene::prepareToRevealBoard()
{
    // The cover is a sibling of this layer on the engine scene, not its child, because
    // refreshBoard adds it to the next scene's root.
    Node* engineScene = Node::getParent();
    const auto cover = engineScene ? engineScene->getChildByTag(RefreshCoverTag) : nullptr;
    if (cover) {
        // Fades the cover to full transparency over RevealSeconds, then removes it; without a
        // cover there is nothing to reveal.
        cover->runAction(Sequence::create({FadeTo::create(RevealSeconds, 0.0), RemoveSelf::create()}));
    }
}

void VortleScene::countDown()
{
    // A tick that arrives after the round ended, or without a strategy, changes nothing.
    if (gameOver || !strategy) {
        return;
    }
    updateCounter();
    // updateCounter has already taken this second off, so the value read is the time after the
    // tick: 1 second before it reads 0 and the round ends.
    const int secondsLeft = strategy->gameBoardDetail()->countTime();
    if (secondsLeft > 0) {
        strategy->onCountDown(secondsLeft);
        // scaffoldTime counts the seconds since the child last ate or got a hint; scaffold()
        // resets it to 0, so an idle child gets a hint about every IdleSecondsForHint seconds.
        if (scaffoldTime >= IdleSecondsForHint && QuorvaneUtil::getSharedInstance().isHintsEnabled()) {
            scaffold();
        }
        return;
    }
    // Timeout passes 0 to gameOver, where endGameIfRequired passes 1.
    strategy->gameOver(0);
    reportLevelPlayed(kEndReasonTimeout);
}

void VortleScene::updateCounter()
{
    const auto& detail = strategy->gameBoardDetail();
    // The count may drop below zero here; timeLeftInMinutes clamps it for display.
    detail->setCountTime(detail->countTime() - 1);
    ++scaffoldTime;
    if (timer) {
        timer->setString(timeLeftInMinutes());
        TextPlate::fit(*timer);
        // An exact match, so the warning colour and sound come once, on the tick that lands on
        // lastFewSeconds.
        if (detail->countTime() == lastFewSeconds) {
            timer->setColor(TimerWarningColor);
            playSound(TimerEndSound);
        }
    }
}

std::string VortleScene::timeLeftInMinutes() const
{
    // Negative counts show as zero; 125 seconds gives 2 and 5 to TimerFormat.
    const int seconds = strategy ? std::max(0, strategy->gameBoardDetail()->countTime()) : 0;
    return fmt::format(TimerFormat, seconds / 60, seconds % 60);
}

void VortleScene::onTipForEventExecuted(const std::string& tipEvent)
{
    // Tips that finish after the end must not restart the clock.
    if (gameOver) {
        spdlog::info(TipsOverAfterEndLog);
        return;
    }
    if (!strategy) {
        return;
    }
    const int mode = strategy->gameBoardDetail()->mode();
    // On two-device and split-screen boards, the end of the before-start tip goes to the strategy
    // instead of starting the clock and the after-start tips.
    const bool twoPlayers = mode == GameBoardDetail::ModeTwoDevices || mode == GameBoardDetail::ModeSplitScreen;
    if (tipEvent == BeforeStartTipEvent && twoPlayers) {
        strategy->onTipEventExecuted();
        return;
    }
    // Only a stopped clock starts again: restarting a running one on every
    // eaten candy would keep it from ever ticking.
    startClockIfStopped();
    // When there is no runner, runTips calls back here at once with the after-start event; the
    // clock is already scheduled, so it is not started twice.
    if (tipEvent == BeforeStartTipEvent) {
        runTips(AfterStartTipEvent);
    }
}

void VortleScene::startClockIfStopped()
{
    // The isScheduled check is what lets callers ask for a start as often as they like.
    if (gameOver || isScheduled(CountDownKey)) {
        return;
    }
    // The scheduled tick holds the layer weakly, so a tick after the layer is gone does nothing.
    const std::weak_ptr<VortleScene> weak = weakSelf<VortleScene>();
    schedule(
        CountDownKey,
        [weak](double) {
            if (auto self = weak.lock()) {
                self->countDown();
            }
        },
        CountDownInterval);
}

void VortleScene::onBlockingTipExecuting()
{
    // Only touches come back after TouchesBackDelay; the clock stays stopped until
    // startClockIfStopped runs again.
    stopTouchesAndCounter();
    const std::weak_ptr<VortleScene> weak = weakSelf<VortleScene>();
    MainQueue::getSharedInstance().asyncAfter(TouchesBackDelay, [weak] {
        auto self = weak.lock();
        // Touches stay off if the layer has left the stage or the round ended during the delay.
        if (self && self->isRunning() && !self->gameOver) {
            self->setUserInteractionEnabled(true);
        }
    });
}

void VortleScene::stopTouchesAndCounter()
{
    setUserInteractionEnabled(false);
    unschedule(CountDownKey);
}

void VortleScene::startTouchesAndCancelWait()
{
    const std::weak_ptr<VortleScene> weak = weakSelf<VortleScene>();
    // The work runs as an action on this layer, not inline in the caller.
    runAction(CallFunc::create([weak] {
        if (auto self = weak.lock()) {
            self->hideHud();
            self->setUserInteractionEnabled(true);
            self->startClockIfStopped();
        }
    }));
}

void VortleScene::endGameIfRequired()
{
    // A round ends once: a late eat or a second check does nothing.
    if (gameOver || !strategy) {
        return;
    }
    // The round ends when no answers are left or the player's candies have reached the target: 3
    // answers left with 10 of 10 candies ends it, and so does 0 left with 4 of 10.
    const int left = getTotalAnswersLeft();
    const int have = strategy->getTotalCandiesWithPlayerIncludingCurrentRound();
    const int target = strategy->gameBoardDetail()->totalCandiesToCollect();
    if (left > 0 && have < target) {
        return;
    }
    playSound(EndSound);
    removeFlashMessage();
    strategy->gameOver(1);
    reportLevelPlayed(kEndReasonAllAnswersEaten);
}

void VortleScene::reportLevelPlayed(const std::string& endReason)
{
    // Elapsed time in the Clock's units since startTime, truncated to long.
    const auto duration = static_cast<long>(static_cast<std::int64_t>(Clock::current().now()) - startTime);
    // Every property is sent as a string; a layer without a name is reported as kUnknownValue.
    NotificationCenter::defaultCenter().postNotification(
        kRaiseEventNotification,
        NotificationObject{{kEventNameKey, kLevelPlayedEvent},
                           {kDurationProperty, std::to_string(duration)},
                           {kEndReasonProperty, endReason},
                           {kNameProperty, getName().empty() ? kUnknownValue : getName()}});
}

void VortleScene::onBeforeGameOver()
{
    // gameOver is set now, before GameOverDelay, so ticks, eats and tips that arrive during the
    // delay are ignored.
    stopTouchesAndCounter();
    gameOver = true;
    stopBackgroundMusic();
    const std::weak_ptr<VortleScene> weak = weakSelf<VortleScene>();
    // afterGameOver runs after GameOverDelay, and only if the layer still exists.
    runAction(Sequence::create({DelayTime::create(GameOverDelay), CallFunc::create([weak] {
                                    if (auto self = weak.lock()) {
                                        self->afterGameOver();
                                    }
                                })}));
}

void VortleScene::afterGameOver()
{
    AnalyticsSink::current().logAnalyticsEventWithCategory(AnalyticsGameCategory, AnalyticsEndAction, getName());
    // With no runner this reaches onTipForEventExecuted, which only logs, because gameOver is
    // already set.
    runTips(AfterEndTipEvent);
    if (getChildByTag(GameOverRemovedChildTag)) {
        removeChildByTag(GameOverRemovedChildTag);
    }
    if (strategy) {
        strategy->doPostGameOverActivities();
    }
}

void VortleScene::showResultWith(const std::string& resultLayerClass)
{
    // The result stands over the board, turned and placed as this layer is,
    // so each half of a split screen shows its own result.
    hideHomeButton();
    // Fades any refresh cover left from a previous board as the result comes up.
    prepareToRevealBoard();
    Node* engineScene = Node::getParent();
    if (!engineScene) {
        return;
    }
    // An unknown class name, or a factory whose node is not a ResultLayer, falls through to the
    // plain result screen.
    const auto* factory = ResultLayer::registry.find(resultLayerClass);
    std::shared_ptr<Node> node = factory ? (*factory)() : nullptr;
    auto* result = dynamic_cast<ResultLayer*>(node.get());
    if (!result) {
        // A round must end on a screen the child can leave.
        spdlog::error("\"{}\" is not a result screen; showing the plain one", resultLayerClass);
        auto plain = std::make_shared<PlaceholderResultLayer>();
        result = plain.get();
        node = std::move(plain);
    }
    // On iPad the board's background is scaled, so the result takes the same scale to line up with
    // it.
    if (QuorvaneUtil::getSharedInstance().isIpad() && getBackground()) {
        node->setScaleX(getBackground()->getScaleX());
        node->setScaleY(getBackground()->getScaleY());
    }
    node->setPosition(getPosition());
    node->setRotation(getRotation());
    node->setAnchorPoint(getAnchorPoint());
    engineScene->addChild(node, ResultLayerZ);
    // The result is set up after it joins the scene; without a strategy it gets a null detail.
    result->setupWith(getName(), strategy ? strategy->gameBoardDetail() : nullptr);
}

void VortleScene::refreshBoard()
{
    if (!strategy) {
        return;
    }
    // A round that ended early goes on with fresh candies: a new board of
    // the same name and round record, so the seconds left, the candies and
    // the scores carry over. A frosted picture of this board covers the
    // swap; the new board fades it out once it is built.
    setupHudWithMessage(RefreshMessage);
    const Size& view = getWinSize();
    std::shared_ptr<Node> cover = QuorvaneCocosUtil::getSharedInstance().getFrostedBackgroundSprite();
    // Without a frosted picture, a white layer the size of the window is used instead; the sprite
    // is centred, the layer is not moved.
    if (cover) {
        cover->setPosition(Point{view.width * 0.5, view.height * 0.5});
    } else {
        cover = LayerColor::create(Color::white(), view);
    }
    // Starts invisible and tagged, so the first step can fade it in and the new board can find it
    // by RefreshCoverTag.
    cover->setOpacity(0.0);
    cover->setTag(RefreshCoverTag);
    spdlog::info(RefreshLog);
    // Two-device boards wait TwoDevicesRefreshWaitSeconds before the swap, all others
    // RefreshWaitSeconds.
    const double wait = strategy->gameBoardDetail()->mode() == GameBoardDetail::ModeTwoDevices
        ? TwoDevicesRefreshWaitSeconds
        : RefreshWaitSeconds;
    // The sequence holds the layer weakly and the cover strongly: the cover
    // moves from this engine scene to the next one.
    const std::weak_ptr<VortleScene> weak = weakSelf<VortleScene>();
    // First step: puts the cover over the board on the engine scene and fades it in.
    runAction(Sequence::create({CallFunc::create([weak, cover] {
                                    auto self = weak.lock();
                                    Node* engineScene = self ? self->Node::getParent() : nullptr;
                                    if (engineScene) {
                                        engineScene->addChild(cover, RefreshCoverZ);
                                        cover->runAction(FadeTo::create(RefreshCoverFadeSeconds, 1.0));
                                    }
                                }),
                                DelayTime::create(wait), CallFunc::create([weak, cover] {
                                    auto self = weak.lock();
                                    Node* engineScene = self ? self->Node::getParent() : nullptr;
                                    // If the layer or its strategy is gone by now, the cover stays
                                    // where it is and no swap happens.
                                    if (!engineScene || !self->strategy) {
                                        return;
                                    }
                                    self->hideHud();
                                    // Stops the fade-in, which may still be running, before the
                                    // cover changes scenes.
                                    cover->stopAllActions();
                                    // The lambda's strong capture keeps the cover alive after the
                                    // engine scene lets go of it.
                                    engineScene->removeChildByTag(RefreshCoverTag, false);
                                    // The same name and detail object go to the new board, so the
                                    // seconds left, candies and scores carry over.
                                    auto next = scene(self->getName(), self->strategy->gameBoardDetail());
                                    next->addChild(cover, RefreshCoverZ);
                                    Director::getSharedInstance().replaceScene(std::move(next));
                                })}));
}

} // namespace quorvane
