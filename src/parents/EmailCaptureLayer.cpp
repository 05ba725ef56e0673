/*
 * A full-screen layer that asks a parent for an e-mail address; its texts and behaviour come from
 * an EmailCaptureStrategy. create() refuses a null strategy. build() then logs a shown event, lays
 * out the frosted background, the title and the privacy note, and through onParentClickedTab adds
 * a fresh SubscribeMe control and sets the title text. The control's handlers hold only a weak
 * pointer to the layer. Subscribing waits kDoneDelaySeconds before onDone, skipping calls it at
 * once, and onDone runs onDoneHandler when one is set. onExit drops the strategy and the control.
 */
#include "parents/EmailCaptureLayer.h"

#include <algorithm>

#include "parents/EmailCaptureStrategy.h"
#include "parents/SubscribeMe.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/Sequence.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/startup/EventTracker.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

namespace {
// Layout values, as shares or divisors of the window size.
constexpr double kHalf = 0.5;
constexpr float kTitleHeightShare = 0.9f;
constexpr double kNoteWidthShare = 0.8;
constexpr double kNoteHeightDivisor = 3.0;
constexpr double kNoteHeightShare = 0.25;
constexpr double kControlXDivisor = 10.0;
constexpr float kControlHeightShare = 0.83f;
} // namespace

std::shared_ptr<EmailCaptureLayer> EmailCaptureLayer::create(std::unique_ptr<EmailCaptureStrategy> strategy)
{
    // A null strategy gives nullptr, so callers must check the result.
    if (!strategy) {
        return nullptr;
    }
    auto layer = std::make_shared<EmailCaptureLayer>();
    layer->strategy = std::move(strategy);
    // build() runs after the strategy is set, because onParentClickedTab reads the title and gate
    // settings from it.
    layer->build();
    return layer;
}

EmailCaptureLayer::EmailCaptureLayer() : QuorvaneActLayerBase(Color::black())
{}

EmailCaptureLayer::~EmailCaptureLayer() = default;

void EmailCaptureLayer::build()
{
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(kAnalyticsCategory, kShownAction, std::nullopt);
    const Size W = getWinSize();
    backgroundPosition = Point{W.width / 2.0, W.height / 2.0};
    setupBackground();

    // The title starts empty; onParentClickedTab sets its text from the strategy.
    title = Label::create("", kFont, static_cast<int>(FontUtil::equivalentFontSizeForDevice(kTitleFontSize)));
    title->setPosition(Point{kHalf * W.width, kTitleHeightShare * W.height});
    title->setTag(kTitleTag);
    addChild(title, kTextZ);

    auto privacy = Label::create(note, kFont, static_cast<int>(FontUtil::equivalentFontSizeForDevice(kNoteFontSize)));
    privacy->setDimensions(Size{kNoteWidthShare * W.width, W.height / kNoteHeightDivisor});
    privacy->setHorizontalAlignment(TextAlignment::Left);
    privacy->setPosition(Point{kHalf * W.width, kNoteHeightShare * W.height});
    privacy->setTag(kNoteTag);
    addChild(privacy, kTextZ);

    setUserInteractionEnabled(true);
    setParentAsDefault();
}

void EmailCaptureLayer::setupBackground()
{
    auto frosted = QuorvaneCocosUtil::getSharedInstance().getFrostedBackgroundSprite();
    if (!frosted) {
        return;
    }
    const Size W = getWinSize();
    const Size picture = frosted->getContentSize();
    if (picture.width > 0.0 && picture.height > 0.0) {
        // The larger of the two ratios makes the picture cover the whole window. For a 1000x600
        // window and a 500x500 picture the scale is 2, so the picture spills over top and bottom.
        // A picture with a zero side keeps its scale.
        frosted->setScale(std::max(W.width / picture.width, W.height / picture.height));
    }
    // The old background is removed first, so repeated calls never stack two.
    removeChildByTag(BackgroundTag, true);
    frosted->setTag(BackgroundTag);
    addChild(frosted, kBackgroundZ);
    frosted->setPosition(backgroundPosition);
}

void EmailCaptureLayer::setParentAsDefault()
{
    onParentClickedTab();
}

void EmailCaptureLayer::onParentClickedTab()
{
    // Removing before adding keeps exactly one control under kSubscribeMeTag, however often the
    // tab is clicked.
    removeSubscribeMe();
    addSubscribeMe();
    // Either may be null here, for example after onExit has dropped the strategy.
    if (title && strategy) {
        title->setString(strategy->getTitle());
    }
}

void EmailCaptureLayer::addSubscribeMe()
{
    const Size W = getWinSize();
    auto control = SubscribeMe::create(Point{W.width / kControlXDivisor, kControlHeightShare * W.height});
    // The handlers capture a weak pointer, so the control does not keep the layer alive, and a
    // handler firing after the layer is gone does nothing.
    const auto layer = weakSelf<EmailCaptureLayer>();
    control->setSubscribeHandler([layer] {
        if (auto self = layer.lock()) {
            self->onSubscribed();
        }
    });
    control->setSkipHandler([layer] {
        if (auto self = layer.lock()) {
            self->onSkipped();
        }
    });
    control->setTag(kSubscribeMeTag);
    // Without a strategy, both flags are false.
    control->setRequireParentalGate(strategy && strategy->requiresParentalGate());
    control->setShouldNotSwitchControls(strategy && strategy->keepsEntryForm());
    addChild(control, kSubscribeMeZ);
}

void EmailCaptureLayer::onEnter()
{
    QuorvaneActLayerBase::onEnter();
    auto control = std::dynamic_pointer_cast<SubscribeMe>(getChildByTag(kSubscribeMeTag));
    if (!control || !strategy) {
        return;
    }
    // An empty text leaves the control's own button text in place.
    const std::string text = strategy->getButtonText();
    if (!text.empty()) {
        control->setSubscribeButtonText(text);
    }
}

void EmailCaptureLayer::onExit()
{
    // The strategy is dropped before the base onExit; after this the title and button code see a
    // null strategy and skip their work.
    strategy.reset();
    QuorvaneActLayerBase::onExit();
    removeSubscribeMe();
}

void EmailCaptureLayer::removeUIViewControls()
{
    removeUIViewUserControls();
}

void EmailCaptureLayer::removeUIViewUserControls()
{
    removeSubscribeMe();
}

void EmailCaptureLayer::removeSubscribeMe()
{
    removeChildByTag(kSubscribeMeTag, true);
}

void EmailCaptureLayer::onSubscribed()
{
    const auto layer = weakSelf<EmailCaptureLayer>();
    // The delay comes before onDone; the weak pointer stops onDone from running on a layer
    // destroyed during the wait.
    runAction(Sequence::create({DelayTime::create(kDoneDelaySeconds), CallFunc::create(layer, [layer] {
                                    if (auto self = layer.lock()) {
                                        self->onDone();
                                    }
                                })}));
}

void EmailCaptureLayer::onSkipped()
{
    onDone();
}

void EmailCaptureLayer::onDone()
{
    // With no handler set, finishing does nothing.
    if (onDoneHandler) {
        onDoneHandler();
    }
}

} // namespace quorvane
