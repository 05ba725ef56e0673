/*
 * A candy counter built around one IconWithText. create makes it and runs
 * initWithExistingCandiesCount. That sizes the icon to a sixteenth of the window's height and the
 * label to a twentieth, puts the count one icon width along and dims both parts. Most other
 * methods pass straight through to the IconWithText. update replaces the text and starts a
 * highlight on the label and the icon, and the target count is ignored throughout.
 */
#include "board/DefaultCandyCounter.h"

#include <string>

#include "platform/engine/Director.h"
#include "platform/engine/actions/FiniteTimeAction.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

namespace {
// The scale that makes a picture `wanted` high; 1 for a picture that did not
// load, rather than an endless scale.
double scaleToHeight(double wanted, double height)
{
    // In a window 768 high the icon should be 48 high, so a picture 96 high gets scale 0.5.
    return height > 0.0 ? wanted / height : 1.0;
}
} // namespace

std::shared_ptr<DefaultCandyCounter> DefaultCandyCounter::create(std::int32_t existing,
                                                                 std::int32_t totalCandiesToCollect, double x, double y,
                                                                 const std::string& iconName)
{
    auto counter = std::make_shared<DefaultCandyCounter>();
    counter->initWithExistingCandiesCount(existing, totalCandiesToCollect, x, y, iconName);
    return counter;
}

void DefaultCandyCounter::initWithExistingCandiesCount(std::int32_t existing, std::int32_t, double x, double y,
                                                       const std::string& iconName)
{
    // The window size is read once here, so a later change of window size does not resize the
    // counter.
    szWin = Director::getSharedInstance().getWinSize();
    candiesEaten = IconWithText::create(std::to_string(existing), FontUtil::scoreFont(), FontUtil::smallFontSize(),
                                        Point{x, y}, CounterTag, Color::white(), iconName, IconPathFormat);
    const auto& icon = candiesEaten->getIconSprite();
    const auto& label = candiesEaten->getLabel();
    // A missing icon sprite counts as height 0 and so gets scale 1.
    const double iconScale = scaleToHeight(szWin.height * IconHeightShare, icon ? icon->getContentSize().height : 0.0);
    const double labelScale =
        scaleToHeight(szWin.height / LabelHeightDivisor, label ? label->getContentSize().height : 0.0);
    candiesEaten->updateIconScale(iconScale, labelScale);
    // The count sits one scaled icon width along.
    candiesEaten->setLabelOffset(Point{(icon ? icon->getContentSize().width : 0.0) * iconScale, 0.0});
    // Both icon and label rest at 0.3 opacity until a highlight lights them up.
    candiesEaten->updateIconOpacity(RestingOpacity, RestingOpacity);
}

double DefaultCandyCounter::getWidth() const
{
    const auto& icon = candiesEaten->getIconSprite();
    // Uses the icon's current scale, so the width follows any scaling done after init. It is 0
    // without an icon.
    return icon ? icon->getContentSize().width * icon->getScaleX() : 0.0;
}

void DefaultCandyCounter::addToParent(Node& parent, int z)
{
    candiesEaten->addToParent(parent, z);
}

void DefaultCandyCounter::removeFromParentAndCleanup(bool cleanup)
{
    candiesEaten->removeFromParentAndCleanup(cleanup);
}

void DefaultCandyCounter::setVisible(bool visible)
{
    candiesEaten->setVisible(visible);
}

std::shared_ptr<Node> DefaultCandyCounter::getIcon() const
{
    return candiesEaten->getIconSprite();
}

Point DefaultCandyCounter::getIconPosition() const
{
    const auto& icon = candiesEaten->getIconSprite();
    // Without an icon sprite this falls back to the widget's position.
    return icon ? icon->getPosition() : candiesEaten->getPosition();
}

void DefaultCandyCounter::inflateDeflateFor(double seconds)
{
    candiesEaten->inflateDeflateFor(seconds);
}

void DefaultCandyCounter::fadeTo(double opacity, double duration)
{
    candiesEaten->fadeTo(opacity, duration);
}

void DefaultCandyCounter::update(std::int32_t count, std::int32_t, std::int32_t tag, bool isVisible)
{
    candiesEaten->update(std::to_string(count), tag, isVisible);
    const QuorvaneCocosUtil& util = QuorvaneCocosUtil::getSharedInstance();
    if (const auto& label = candiesEaten->getLabel()) {
        // Every update starts a new highlight action on the label and another on the icon.
        label->runAction(util.buildHighlightAnimation(HighlightUpSeconds, HighlightDownSeconds));
    }
    if (const auto& icon = candiesEaten->getIconSprite()) {
        icon->runAction(util.buildHighlightAnimation(HighlightUpSeconds, HighlightDownSeconds));
    }
}

} // namespace quorvane
