/*
 * Runs the install screen's two phases side by side: onEnter starts a timer that ends the
 * conversion phase after ConversionSeconds, then adds the first-run flow, whose exit callback ends
 * the guide phase. Each phase sets its own flag and calls moveToHome, which replaces the scene
 * with the registered home screen only once both flags are set, whichever comes last. movedHome
 * makes that replacement happen at most once. The progress bar is built before its total is known
 * and is redrawn from totalProgress over kTotalItensToConvert.
 */
#include "shell/screens/ConvertWebpToPng.h"

#include <spdlog/spdlog.h>

#include "data/names/EventNames.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/engine/Director.h"
#include "platform/engine/ProgressBar.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Sprite.h"
#include "shell/screens/ScreenRegistry.h"
#include "shell/startup/EventTracker.h"

namespace quorvane {

const std::vector<std::string>& ConvertWebpToPng::resourceSearchOrder()
{
    // Built on the first call and kept for the program's life; its single entry is the empty
    // string.
    static const std::vector<std::string> order{""};
    return order;
}

std::shared_ptr<SceneNode> ConvertWebpToPng::scene()
{
    auto scene = SceneNode::create();
    auto layer = std::make_shared<ConvertWebpToPng>();
    layer->setName(ScreenName);
    scene->addChild(layer);
    return scene;
}

void ConvertWebpToPng::onEnter()
{
    QuorvaneActLayerBase::onEnter();
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(kSetupCategory, InstallAction, std::nullopt);
    // Reset here, so entering the screen again starts the bar from 0.
    totalProgress = 0;
    setupBackground(BackgroundImage, BackgroundModeStretch);
    playBackgroundMusic(IntroMusic);
    addProgressBar();
    // Twelve items per valid suffix: one valid suffix gives 12, two give 24; with totalProgress at
    // 0 the bar then draws 0%.
    kTotalItensToConvert =
        ItemsPerSuffix * QuorvaneUtil::getSharedInstance().getValidAllSuffixes(resourceSearchOrder()).size();
    updateProgressBar();
    // The timer holds only a weak pointer: if the screen is gone before ConversionSeconds pass,
    // lock fails and nothing happens.
    const std::weak_ptr<ConvertWebpToPng> weak = weakSelf<ConvertWebpToPng>();
    RunLoop::getSharedInstance().performSelectorAfterDelay(
        weak,
        [weak] {
            if (auto self = weak.lock()) {
                self->conversionsEnded();
            }
        },
        ConversionSeconds);
    // Added after the timer is set: with no flow, onHelpLayerExit runs right here and home is
    // reached when the timer fires.
    addFirstRunFlow();
    setUserInteractionEnabled(true);
}

void ConvertWebpToPng::onExit()
{
    if (progressBarContainer) {
        progressBarContainer->removeFromParentAndCleanup(true);
        // Reset so that a later updateProgressBar call finds no bar and returns.
        progressBarContainer.reset();
        progressBar.reset();
    }
    QuorvaneActLayerBase::onExit();
}

void ConvertWebpToPng::addProgressBar()
{
    const Size view = getWinSize();
    progressBarContainer = Node::create();
    auto background = Sprite::create(BarBackgroundImage);
    progressBar = ProgressBar::create(Sprite::create(BarImage));
    progressBar->setType(ProgressBar::Type::Bar);
    // Fills from the left, along the width only.
    progressBar->setMidpoint(Point{0.0, 0.5});
    progressBar->setBarChangeRate(Point{1.0, 0.0});
    progressBar->setTag(ProgressBarTag);
    progressBarContainer->addChild(background, 0);
    progressBarContainer->addChild(progressBar, 1);
    const double backgroundWidth = background->getContentSize().width;
    if (backgroundWidth > 0.0) {
        // Scales the container so the bar spans BarWidthShare of the view: a 500-wide background
        // in a 1000-wide view gets scale 1.6, so 800 wide; a zero width keeps scale 1.
        progressBarContainer->setScale(BarWidthShare * view.width / backgroundWidth);
    }
    // Centred across the view, a sixth of the way up.
    progressBarContainer->setPosition(Point{view.width / 2.0, view.height * BarHeightShare});
    addChild(progressBarContainer, ProgressBarZ);
}

void ConvertWebpToPng::updateProgressBar()
{
    if (!progressBar) {
        return;
    }
    // A zero total would divide by zero, so it shows 0%; 3 of 12 would show 25%.
    const double share = kTotalItensToConvert == 0 ? 0.0 : static_cast<double>(totalProgress) / kTotalItensToConvert;
    progressBar->setPercentage(100.0 * share);
    progressBar->setVisible(true);
}

void ConvertWebpToPng::addFirstRunFlow()
{
    const std::weak_ptr<ConvertWebpToPng> weak = weakSelf<ConvertWebpToPng>();
    std::shared_ptr<Node> flow;
    if (firstRunFlowFactory) {
        // Weak again: the flow may call back after the screen has left.
        flow = firstRunFlowFactory([weak] {
            if (auto self = weak.lock()) {
                self->onHelpLayerExit();
            }
        });
    }
    // Without a flow there is nothing to wait for: the guide counts as ended.
    if (!flow) {
        onHelpLayerExit();
        return;
    }
    addChild(flow, FirstRunFlowZ);
}

void ConvertWebpToPng::conversionsEnded()
{
    conversionsHaveEnded = true;
    moveToHome();
}

void ConvertWebpToPng::onHelpLayerExit()
{
    guideEnded = true;
    moveToHome();
}

void ConvertWebpToPng::moveToHome()
{
    spdlog::warn("##########The conversionsEnded: {}, Guide Ended: {}", conversionsHaveEnded ? 1 : 0,
                 guideEnded ? 1 : 0);
    // Called by both phases; it returns until both have ended, and again after the first move, so
    // the scene is replaced once.
    if (!conversionsHaveEnded || !guideEnded || movedHome) {
        return;
    }
    movedHome = true;
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(kSetupCategory, ConversionEndedAction, std::nullopt);
    // With no home screen registered, the error is logged and this screen stays.
    if (auto home = ScreenRegistry::registry.create(HomeScreenName)) {
        Director::getSharedInstance().replaceScene(std::move(home));
    } else {
        spdlog::error("No home screen is registered");
    }
}

} // namespace quorvane
