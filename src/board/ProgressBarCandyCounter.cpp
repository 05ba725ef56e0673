/*
 * Shows candy progress as a bar: a faint background image with a progress bar over it that fills
 * from the left to the share of candies collected. The two nodes are kept separately, and every
 * call here acts on both of them together: adding, scaling, showing, fading and wobbling.
 * addToParent must run before either node appears on screen.
 */
#include "board/ProgressBarCandyCounter.h"

#include "platform/engine/Director.h"
#include "platform/engine/ProgressBar.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/FiniteTimeAction.h"
#include "platform/engine/actions/ProgressFromTo.h"
#include "platform/foundation/MainQueue.h"
#include "shell/media/QuorvaneCocosUtil.h"

namespace quorvane {

std::shared_ptr<ProgressBarCandyCounter> ProgressBarCandyCounter::create(std::int32_t existing,
                                                                         std::int32_t totalCandiesToCollect, double x,
                                                                         double y, const std::string& iconName)
{
    auto counter = std::make_shared<ProgressBarCandyCounter>();
    counter->initWithExistingCandiesCount(existing, totalCandiesToCollect, x, y, iconName);
    return counter;
}

double ProgressBarCandyCounter::percentageOf(std::int32_t count, std::int32_t totalCandiesToCollect)
{
    // A target below 1 gives an empty bar rather than dividing by zero; otherwise, for example, 3
    // of 12 candies gives 25.0.
    if (totalCandiesToCollect < 1) {
        return 0.0;
    }
    // Single precision, as the bar has always computed it; the bar keeps
    // the result within 0 to 100.
    return static_cast<float>(count) / static_cast<float>(totalCandiesToCollect) * 100.0f;
}

void ProgressBarCandyCounter::initWithExistingCandiesCount(std::int32_t existing, std::int32_t totalCandiesToCollect,
                                                           double x, double y, const std::string& iconName)
{
    szWin = Director::getSharedInstance().getWinSize();
    // Only the exact LongIconName picks the long bar and background; any other name gets the
    // regular images.
    const bool isLong = iconName == LongIconName;
    auto bar = Sprite::create(isLong ? LongBarImage : BarImage);
    bar->setTag(BarTag);
    bar->setPosition(Point{x, y});
    progressBackground = Sprite::create(isLong ? LongBackgroundImage : BackgroundImage);
    progressBackground->setOpacity(BackgroundOpacity);
    progressBackground->setPosition(Point{x, y});

    // The bar sprite itself is never added to a parent; it is only the image the ProgressBar
    // draws.
    powerBar = ProgressBar::create(bar);
    powerBar->setType(ProgressBar::Type::Bar);
    // Fills from the left, horizontally only.
    powerBar->setMidpoint(Point{0.0, 0.0});
    powerBar->setBarChangeRate(Point{1.0, 0.0});
    // The bar starts at the existing candies, with no animation.
    powerBar->setPercentage(percentageOf(existing, totalCandiesToCollect));
    powerBar->setPosition(bar->getPosition());
    powerBar->setTag(PowerBarTag);

    const double backgroundWidth = progressBackground->getContentSize().width;
    // A background that did not load keeps scale 1 rather than an endless one.
    if (backgroundWidth > 0.0) {
        // This scales both nodes so that the background spans WidthShare of the window width.
        setScale(static_cast<float>(szWin.width * WidthShare / backgroundWidth));
    }
}

double ProgressBarCandyCounter::getWidth() const
{
    // This is the on-screen width, after the scale set at init.
    return progressBackground->getContentSize().width * progressBackground->getScaleX();
}

void ProgressBarCandyCounter::addToParent(Node& parent, int z)
{
    parent.addChild(progressBackground, z);
    // The bar sits one step above, so it draws over its background.
    parent.addChild(powerBar, z + 1);
}

void ProgressBarCandyCounter::removeFromParentAndCleanup(bool cleanup)
{
    progressBackground->removeFromParentAndCleanup(cleanup);
    powerBar->removeFromParentAndCleanup(cleanup);
}

void ProgressBarCandyCounter::setVisible(bool visible)
{
    progressBackground->setVisible(visible);
    powerBar->setVisible(visible);
}

std::shared_ptr<Node> ProgressBarCandyCounter::getIcon() const
{
    return progressBackground;
}

Point ProgressBarCandyCounter::getIconPosition() const
{
    return progressBackground->getPosition();
}

void ProgressBarCandyCounter::inflateDeflateFor(double seconds)
{
    const auto wobble = QuorvaneCocosUtil::getSharedInstance().buildInflateDeflateSequence(seconds);
    // Each node runs its own clone, because one action instance cannot drive two nodes.
    powerBar->runAction(wobble->clone());
    progressBackground->runAction(wobble->clone());
}

void ProgressBarCandyCounter::fadeTo(double opacity, double duration)
{
    const auto fade = FadeTo::create(duration, opacity);
    powerBar->runAction(fade->clone());
    progressBackground->runAction(fade->clone());
}

void ProgressBarCandyCounter::update(std::int32_t count, std::int32_t totalCandiesToCollect, std::int32_t, bool)
{
    // The extra count and the flag are not used by the bar.
    const double target = percentageOf(count, totalCandiesToCollect);
    const std::weak_ptr<ProgressBar> weakBar = powerBar;
    // The update is deferred to the main queue, and the weak pointer makes the task do nothing
    // once the bar is gone. It animates from the bar's percentage at that moment to the target
    // over UpdateSeconds.
    MainQueue::getSharedInstance().async([weakBar, target] {
        if (auto bar = weakBar.lock()) {
            bar->runAction(ProgressFromTo::create(UpdateSeconds, bar->getPercentage(), target));
        }
    });
}

void ProgressBarCandyCounter::setScale(float scale)
{
    progressBackground->setScale(scale);
    powerBar->setScale(scale);
}

} // namespace quorvane
