/*
 * Shared behaviour for act screens: popups, flash messages, the rate-us parental gate and game
 * start. A popup is its controls plus a container holding a full-screen mask and a close button,
 * all kept in popupCtrls so _helpOk_ removes them together. A flash message and its tap label are
 * kept in flashSprites and removed after FlashSeconds by one pending run-loop task, which a newer
 * message or an early removal cancels. Callbacks handed to buttons, timers and the gate hold weak
 * pointers, so they do nothing once the layer is gone.
 */
#include "shell/screens/QuorvaneActLayerBase.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "data/services/ParentalGateFactory.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/engine/Button.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/TextureCache.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/startup/AppController.h"
#include "shell/startup/EventTracker.h"
#include "shell/widgets/IconWithText.h"
#include "shell/widgets/TextPlate.h"

namespace quorvane {

QuorvaneActLayerBase::QuorvaneActLayerBase() = default;

QuorvaneActLayerBase::QuorvaneActLayerBase(const Color& color) : QuorvaneLayerBase(color)
{}

void QuorvaneActLayerBase::onExit()
{
    // Cleared before the base exit, which removes the nodes themselves.
    floatingSprites.clear();
    // The base exit removes every child: popups and flashes go with them.
    popupCtrls.clear();
    flashSprites.clear();
    flashMessage.reset();
    pendingFlashRemoval.reset();
    QuorvaneLayerBase::onExit();
}

// --- popups ---

std::shared_ptr<Sprite> QuorvaneActLayerBase::addPopupContainerCtrls(std::vector<std::shared_ptr<Node>> controls,
                                                                     const Point& position, const Point& buttonPosition,
                                                                     std::shared_ptr<Sprite> background)
{
    // A null background becomes an empty sprite, so the popup always has a node at position.
    if (!background) {
        background = Sprite::create();
    }
    background->setPosition(position);
    addChild(background, PopupBackgroundZ);
    // Appended so the background is removed with the rest of the popup.
    controls.push_back(background);
    pinPopupContents2Background(controls, buttonPosition);
    return background;
}

void QuorvaneActLayerBase::pinPopupContents2Background(const std::vector<std::shared_ptr<Node>>& controls,
                                                       const Point& buttonPosition)
{
    const Size view = getWinSize();
    const auto layer = weakSelf<QuorvaneActLayerBase>();

    // The mask is a button stretched over the view; pressing it closes the whole popup through
    // _helpOk_.
    auto mask = Button::create("", LayerMaskImage);
    mask->setCallback([layer](Button& pressed) {
        if (auto self = layer.lock()) {
            self->_helpOk_(&pressed);
        }
    });
    const Size maskSize = mask->getContentSize();
    if (maskSize.width > 0.0 && maskSize.height > 0.0) {
        // Stretched to the view: a 100×50 image in a 1000×600 view gets scales 10 and 12; a
        // zero-sized image keeps its scale.
        mask->setScaleX(view.width / maskSize.width);
        mask->setScaleY(view.height / maskSize.height);
    }
    mask->setAnchorPoint(Point{0.5, 0.5});
    mask->setPosition(Point{view.width / 2.0, view.height / 2.0});

    auto close = Button::create("", CloseButtonImage);
    close->setCallback([layer](Button& pressed) {
        if (auto self = layer.lock()) {
            self->_dismissButtonClicked_(&pressed);
        }
    });
    if (close->getContentSize().height > 0.0) {
        // Scaled evenly to PopupButtonHeightShare of the view height, keeping its aspect.
        close->setScale(view.height * PopupButtonHeightShare / close->getContentSize().height);
    }
    close->setAnchorPoint(Point{0.5, 0.5});
    close->setPosition(buttonPosition);

    auto container = Node::create();
    container->addChild(mask);
    container->addChild(close);
    addChild(container, PopupMaskZ);
    // The container comes first, then the caller's controls and the background.
    popupCtrls.push_back(container);
    popupCtrls.insert(popupCtrls.end(), controls.begin(), controls.end());
}

void QuorvaneActLayerBase::_helpOk_(Node*)
{
    // Taken first: removing a node may run code that opens another popup.
    const auto nodes = std::move(popupCtrls);
    // clear() leaves the member surely empty after the move, before any removal runs.
    popupCtrls.clear();
    for (const auto& node : nodes) {
        node->removeFromParentAndCleanup(true);
    }
}

void QuorvaneActLayerBase::_dismissButtonClicked_(Node*)
{}

std::shared_ptr<IconWithText> QuorvaneActLayerBase::setupOkButton(const Point& position)
{
    const Size view = getWinSize();
    auto button = IconWithText::create(OkButtonText, FontUtil::headerFont(),
                                       QuorvaneUtil::getSharedInstance().unitToFontSize(OkFontUnits), position,
                                       static_cast<int>(OkButtonTag), Color::black(), OkButtonIcon, ButtonIconPath,
                                       Point{0.0, view.height * OkLabelOffset768 / ReferenceHeight});
    const double iconHeight = button->getIconSprite()->getContentSize().height;
    // A zero icon height keeps scale 1 instead of dividing by zero.
    const double iconScale = iconHeight > 0.0 ? view.height * PopupButtonHeightShare / iconHeight : 1.0;
    button->getIconSprite()->setScale(iconScale);
    button->updateIconScale(iconScale, computeLabelScale(*button));
    button->getLabel()->setOpacity(OkLabelOpacity);

    const auto layer = weakSelf<QuorvaneActLayerBase>();
    const std::weak_ptr<IconWithText> weakButton = button;
    button->setTouchSelectorTarget(sharedAs<Node>());
    // Both pointers are weak; a press after the layer or the button is gone does nothing.
    button->setTouchSelector([layer, weakButton](const std::any&) {
        auto self = layer.lock();
        auto pressed = weakButton.lock();
        if (self && pressed) {
            self->_dismissButtonClicked_(pressed.get());
        }
    });
    button->addToParent(*this, OkButtonZ);
    return button;
}

double QuorvaneActLayerBase::computeLabelScale(const IconWithText& widget) const
{
    const double labelWidth = widget.getLabel() ? widget.getLabel()->getContentSize().width : 0.0;
    // An empty label needs no shrinking (and must not divide by zero).
    if (labelWidth <= 0.0 || !widget.getIconSprite()) {
        return 1.0;
    }
    const double iconWidth = widget.getIconSprite()->getBoundingBox().size.width;
    // Shrinks the label to LabelWidthShare of the icon's scaled width and never enlarges it: a
    // label twice that width gets 0.5, a narrower one gets 1.
    return std::min(1.0, iconWidth * LabelWidthShare / labelWidth);
}

// --- flash messages ---

std::shared_ptr<IconWithText> QuorvaneActLayerBase::createFlashMessage()
{
    // The base makes no message, so flashMsg returns before doing anything.
    return nullptr;
}

void QuorvaneActLayerBase::flashMsg(const std::string& text, int mode, const std::string&)
{
    auto message = createFlashMessage();
    if (!message) {
        return;
    }
    // Every earlier message and tap label goes, not only the board's messages.
    clearFlashNodes();
    flashMessage = message;
    message->getLabel()->setString(text);

    const double tapSize = (FontUtil::largeFontSize() + TapLabelExtraSize) * TapLabelSizeFactor;
    auto tapLabel = Label::create(TapToContinueText, FontUtil::headerFont(), tapSize);
    // Whole, on a plate: over the light card and the board's bright cells
    // alike (faded to TapLabelOpacity it read at 1.5:1).
    TextPlate::fit(*tapLabel);

    Node* parent = getParent();
    // Split-screen placement needs both a parent and a background; without either, the normal
    // placement is used.
    if (mode == SplitScreenMode && parent != nullptr && getBackground()) {
        placeSplitScreenFlash(*message, *tapLabel, *parent);
    } else {
        placeFlash(*message, *tapLabel);
    }
    flashSprites.push_back(message);
    flashSprites.push_back(tapLabel);

    spdlog::warn("Wil clear the flash message in 5 seconds! {}", text);
    RunLoop& runLoop = RunLoop::getSharedInstance();
    // Cancelled so the new message gets the full FlashSeconds rather than going with the old
    // timer.
    if (pendingFlashRemoval) {
        runLoop.cancel(*pendingFlashRemoval);
    }
    const auto layer = weakSelf<QuorvaneActLayerBase>();
    pendingFlashRemoval = runLoop.performSelectorAfterDelay(
        layer,
        [layer] {
            if (auto self = layer.lock()) {
                // Reset first so removeFlashMessage does not try to cancel the task that is now
                // running.
                self->pendingFlashRemoval.reset();
                self->removeFlashMessage();
            }
        },
        FlashSeconds);
}

void QuorvaneActLayerBase::placeSplitScreenFlash(IconWithText& message, Label& tapLabel, Node& parent)
{
    // Matched to the half's turned background.
    const Sprite& background = *getBackground();
    const double height = getWinSize().height;
    auto& icon = *message.getIconSprite();
    const double iconHeight = icon.getContentSize().height;
    // f makes the icon as tall as the view before the background's scale: a 384-tall icon in a 768
    // view gives f 2, and a background scale of 0.5 then makes the icon's scale 1.
    const double f = iconHeight > 0.0 ? height / iconHeight : 1.0;
    icon.setScaleX(background.getScaleX() * f);
    icon.setScaleY(background.getScaleY() * f);
    icon.setRotation(background.getRotation());
    icon.setPosition(background.getPosition());

    Label& label = *message.getLabel();
    label.setScaleX(background.getScaleX());
    label.setScaleY(background.getScaleY());
    label.setRotation(background.getRotation());
    label.setPosition(background.getPosition());
    message.addToParent(parent, FlashMessageZ);

    tapLabel.setScaleX(label.getScaleX());
    tapLabel.setScaleY(label.getScaleY());
    tapLabel.setRotation(label.getRotation());
    // Slides the tap label along x in step with the rotation: at 90 degrees by minus height over
    // TapLabelShiftDivisor, at -90 by the same amount the other way, at 0 not at all.
    const double shift = (-height / TapLabelShiftDivisor) * (tapLabel.getRotation() / 90.0);
    tapLabel.setPosition(Point{label.getPosition().x + shift, label.getPosition().y});
    // Added to the parent, like the message, not to this layer.
    parent.addChild(tapLabel.sharedAs<Node>(), TapLabelZ);
}

void QuorvaneActLayerBase::placeFlash(IconWithText& message, Label& tapLabel)
{
    const Label& label = *message.getLabel();
    tapLabel.setScaleX(label.getScaleX());
    tapLabel.setScaleY(label.getScaleY());
    tapLabel.setRotation(label.getRotation());
    // At the message label's x, at height over TapLabelHeightDivisor.
    tapLabel.setPosition(Point{label.getPosition().x, getWinSize().height / TapLabelHeightDivisor});
    message.addToParent(*this, FlashMessageZ);
    addChild(tapLabel.sharedAs<Node>(), TapLabelZ);
}

void QuorvaneActLayerBase::removeFlashMessage()
{
    spdlog::warn("##Got notification to remove the flash Message!!");
    // With nothing shown it returns early, leaving any pending task alone.
    if (flashSprites.empty()) {
        return;
    }
    if (pendingFlashRemoval) {
        RunLoop::getSharedInstance().cancel(*pendingFlashRemoval);
        pendingFlashRemoval.reset();
    }
    clearFlashNodes();
}

void QuorvaneActLayerBase::clearFlashNodes()
{
    // Same move-then-clear as _helpOk_: the list is empty before any node is removed.
    const auto nodes = std::move(flashSprites);
    flashSprites.clear();
    flashMessage.reset();
    for (const auto& node : nodes) {
        node->removeFromParentAndCleanup(true);
    }
}

// --- parental gate ---

void QuorvaneActLayerBase::showRateUsDialog(const std::string& action, bool isParentalGateAlreadyCleared)
{
    // The bleep and the log come first, whether or not a gate is shown afterwards.
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(SetupCategory, action, std::nullopt);
    if (isParentalGateAlreadyCleared) {
        takeThemToAppStore();
        return;
    }
    Node* parent = getParent();
    auto gate = ParentalGateFactory::create();
    // No gate or no parent: it returns with touches still enabled.
    if (!gate || parent == nullptr) {
        return;
    }
    // Touches stay off until either gate outcome calls onParentGateFinished.
    setUserInteractionEnabled(false);
    const auto layer = weakSelf<QuorvaneActLayerBase>();
    const std::weak_ptr<ParentalGate> weakGate = gate;
    gate->setupWith(
        RateUsGateKey,
        [layer, weakGate](const std::string&) {
            // Logged even when the layer is gone; the store is opened only while both the layer
            // and the gate live.
            EventTracker::defaultTracker().logAnalyticsEventWithCategory(SetupCategory, RateUsClearedAgeGateAction,
                                                                         std::nullopt);
            auto self = layer.lock();
            auto shown = weakGate.lock();
            if (self && shown) {
                self->onParentGateFinished(*shown);
                self->takeThemToAppStore();
            }
        },
        [layer, weakGate] {
            EventTracker::defaultTracker().logAnalyticsEventWithCategory(SetupCategory, RateUsFailedAgeGateAction,
                                                                         std::nullopt);
            auto self = layer.lock();
            auto shown = weakGate.lock();
            if (self && shown) {
                self->onParentGateFinished(*shown);
            }
        },
        [layer] {
            if (auto self = layer.lock()) {
                self->onBeginShowParentalGate();
            }
        });
    // The gate goes on the parent at ParentalGate::GateZ, not on this layer.
    parent->addChild(gate->getGateNode(), ParentalGate::GateZ);
}

void QuorvaneActLayerBase::takeThemToAppStore()
{
    // Only when the director's delegate is an AppController; otherwise nothing happens.
    if (auto controller = std::dynamic_pointer_cast<AppController>(Director::getSharedInstance().getDelegate())) {
        controller->navigateToAppStoreForRating();
    }
}

void QuorvaneActLayerBase::onParentGateFinished(ParentalGate& gate)
{
    setUserInteractionEnabled(true);
    gate.disappearAndCleanup();
}

// --- game start and floating sprites ---

void QuorvaneActLayerBase::initGame(bool, const std::any&)
{
    // Both arguments are ignored here; the call drops textures no longer in use.
    TextureCache::getSharedInstance().removeUnusedTextures();
}

void QuorvaneActLayerBase::callGameInit4FirstTime()
{
    initGame(true, std::any{});
}

void QuorvaneActLayerBase::clearFloatingSprites()
{
    // Same move-then-clear as _helpOk_.
    const auto sprites = std::move(floatingSprites);
    floatingSprites.clear();
    for (const auto& sprite : sprites) {
        sprite->removeFromParentAndCleanup(true);
    }
}

} // namespace quorvane
