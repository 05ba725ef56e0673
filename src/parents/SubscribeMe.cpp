/*
 * A parent's e-mail subscription control, drawn with overlay views over the scene. Without a
 * stored subscription it shows an address field, a subscribe button, an offers switch and possibly
 * a "Maybe Later" link. With one it shows the first subscribed address, an unsubscribe button and
 * possibly "Get Report Now". switchControls rebuilds whichever set matches the Session, and it
 * runs again after a delay following each subscribe or unsubscribe. Subscribing checks the
 * address, may first pass a parental gate added to the grandparent node, then hands the lowered
 * address to EmailSubscriptionManager, whose answer is shown as an alert. The container and the
 * skip link sit in the overlay window's root view rather than under this node, so onExit removes
 * them itself.
 */
#include "parents/SubscribeMe.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <spdlog/spdlog.h>

#include "configuration/AppConfiguration.h"
#include "data/names/EventNames.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/Session.h"
#include "data/util/DeviceRegionUtil.h"
#include "data/util/QuorvaneUtil.h"
#include "parents/EmailAddressCheck.h"
#include "parents/EmailReportSender.h"
#include "parents/EmailSubscriptionManager.h"
#include "parents/NativeControlsHost.h"
#include "parents/NumericParentalGateScene.h"
#include "parents/ParentalGateBuilder.h"
#include "platform/app/AlertView.h"
#include "platform/app/OverlayAnimation.h"
#include "platform/app/OverlayControlHost.h"
#include "platform/app/OverlayLinkLabel.h"
#include "platform/app/OverlayWindow.h"
#include "platform/app/SwitchControl.h"
#include "platform/app/TextField.h"
#include "platform/app/TextView.h"
#include "platform/app/WidgetStyle.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/RunLoop.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/startup/EventTracker.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

namespace {

// Geometry in shares of the view (single-precision constants where the
// control's layout was drawn with them).
constexpr float kContainerWidthFactor = 1.8f;
// Together with kContainerWidthFactor the container is 1.8 / 3 = 0.6 of the window wide, for
// example 600 on a 1000-wide window.
constexpr double kContainerWidthDivisor = 3.0;
constexpr double kContainerLeftDivisor = 50.0;
constexpr double kContainerHeightDivisor = 3.0;
constexpr float kFieldWidthFactor = 2.2f;
constexpr double kFieldHeightDivisor = 12.0;
constexpr float kButtonXFactor = 2.6f;
// The field is 2.2 × 0.25 = 0.55 of the window wide, and the buttons stand 2.6 × 0.25 = 0.65 of it
// to the right of the field's position.
constexpr double kQuarter = 0.25;
constexpr double kSubscribeButtonYDivisor = 24.0;
constexpr double kSendButtonYDivisor = 5.0;
// Lower by this share of the height, so the words under the button above it
// do not sit on this one's picture.
constexpr double kSendButtonDropDivisor = 48.0;
constexpr float kSubscribeFontSize = 38.0f;
constexpr float kSendFontSize = 32.0f;
constexpr double kTabletIconDivisor = 10.0;
constexpr double kPhoneIconDivisor = 8.5;
constexpr double kLabelScale = 0.75;
constexpr double kLabelGapDivisor = 192.0;
constexpr double kLabelMaxWidthInIcons = 2.5;
constexpr double kIconOpacity = 0.75;
constexpr float kButtonStrokeWeight = 1.0f;
// Above this sum of red, green and blue a label is light and takes a dark stroke.
constexpr double kLightColourSum = 1.5;
constexpr double kFieldFontUnits = 0.25;
constexpr double kOffersTopDivisor = 7.0;
constexpr double kOffersHeightDivisor = 5.0;
constexpr float kOffersWidthFactor = 1.1f;
constexpr double kSubscribeHalf = 0.5;
constexpr float kSmallTextFactor = 0.83f;
constexpr double kSwitchCornerRadius = 16.0;
constexpr double kTabletSwitchScale = 1.0;
// The offers switch is drawn at 70% of its natural size on a phone and at full size on a tablet.
constexpr double kPhoneSwitchScale = 0.7;
constexpr float kSkipXShare = 0.75f;
constexpr float kSkipWidthShare = 0.2f;
constexpr double kSkipHeightDivisor = 15.0;
// The unverified notice sits 2/3 of the way across the view beside it, raised by 1/8 of that
// view's height.
constexpr double kUnvalidatedXDivisor = 1.5;
constexpr double kUnvalidatedRaiseDivisor = 8.0;
constexpr double kUnvalidatedWidthDivisor = 5.0;

void logEvent(const char* action)
{
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(SubscribeMe::kAnalyticsCategory, action,
                                                                 SubscribeMe::kAnalyticsLabel);
}

std::string lowerCase(std::string text)
{
    // The cast to unsigned char keeps tolower defined for bytes above 127. In the default C locale
    // only ASCII letters change.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return text;
}

} // namespace

std::shared_ptr<SubscribeMe> SubscribeMe::create(const Point& position)
{
    auto control = std::make_shared<SubscribeMe>();
    // The window size is read once, here, and all later layout is derived from it.
    control->szWin = Director::getSharedInstance().getWinSize();
    control->textFieldPosition = position;
    return control;
}

bool SubscribeMe::NSStringIsValidEmail(const std::string& address)
{
    return EmailAddressCheck::isValid(address);
}

void SubscribeMe::onEnter()
{
    Node::onEnter();
    setUserInteractionEnabled(true);
    const Size& W = szWin;
    const Point& P = textFieldPosition;
    // A plain overlay view takes the taps that reach it, so a tap between
    // the controls goes to nothing behind them.
    view = OverlayView::create(Rect{P.x - W.width / kContainerLeftDivisor, W.height - P.y,
                                    W.width * kContainerWidthFactor / kContainerWidthDivisor,
                                    W.height / kContainerHeightDivisor});
    view->setBackgroundColor(std::nullopt);
    // This is called after Node::onEnter, so switchControls' isRunning check passes, and the view
    // exists but is still transparent.
    switchControls();
    view->setAlpha(0.0);
    OverlayWindow::getSharedInstance().getRootView()->addSubview(view);
    // The field is asked to take focus again now that the container is in the window. In the
    // subscribed layout there is no field and nothing happens.
    if (auto field = getEmailField()) {
        field->becomeFirstResponder();
    }
    const auto container = view;
    OverlayAnimation::animate(kFadeInSeconds, [container] { container->setAlpha(1.0); });
    const auto control = weakAs<SubscribeMe>();
    // When the manager reports that the requested reports have settled, "Get Report Now!" is
    // enabled again. The token is kept so that onExit can remove the observer.
    reportsSettledObserver = NotificationCenter::defaultCenter().addObserver(
        EmailSubscriptionManager::kRequestedReportsSettled, [control](const Notification&) {
            if (auto self = control.lock()) {
                self->showSendReportWaiting(false);
            }
        });
}

void SubscribeMe::onExit()
{
    // The token is reset to 0 after removal so that a later onEnter registers a fresh observer.
    NotificationCenter::defaultCenter().removeObserver(reportsSettledObserver);
    reportsSettledObserver = 0;
    // Neither overlay view is a child of this node, so each must be taken out of the window here
    // or it would stay on screen.
    if (view) {
        view->removeFromSuperview();
        view.reset();
    }
    if (skipLink) {
        skipLink->removeFromSuperview();
        skipLink.reset();
    }
    Node::onExit();
}

void SubscribeMe::switchControls()
{
    // Before onEnter, or after onExit has dropped the view, nothing is rebuilt. A delayed rebuild
    // that arrives after the control has left therefore does nothing.
    if (!isRunning() || !view) {
        return;
    }
    const auto subscriptions = Session::getSharedInstance().getEmailSubscriptions();
    for (const std::int64_t tag : {kEmailTag, kOffersBoxTag}) {
        // viewWithTag can return the container itself, so the container is explicitly never
        // removed here.
        if (OverlayView* old = view->viewWithTag(tag); old != nullptr && old != view.get()) {
            old->removeFromSuperview();
        }
    }
    if (skipLink) {
        skipLink->removeFromSuperview();
        skipLink.reset();
    }
    // Both buttons are removed whatever layout comes next. Either one is then added again only if
    // that layout uses it.
    removeChildByTag(kSubscribeButtonTag, true);
    removeChildByTag(kSendReportButtonTag, true);

    // shouldNotSwitchControls forces the entry layout even when a subscription is stored.
    if (!shouldNotSwitchControls && subscriptions && subscriptions->hasSubscriptions()) {
        const auto first = subscriptions->getFirst();
        // Only the first subscription is shown. A missing isVerified value counts as not verified.
        addEmailTextView(first->email, first->isVerified.value_or(0) != 0);
        addSubscribeMeButton(kUnsubscribeText, &SubscribeMe::unsubscribeUser);
        if (showGetReports) {
            addSendEmailReportButton();
        }
        return;
    }
    addEmailTextField();
    addSubscribeMeButton(kSubscribeText, &SubscribeMe::subscribeUser);
    addGetFreeStuffControl();
}

void SubscribeMe::addEmailTextField()
{
    // The field is 0.55 of the width and 1/12 of the height, for example 550 × 62.5 on a 1000 ×
    // 750 window.
    const Size size{szWin.width * kFieldWidthFactor * kQuarter, szWin.height / kFieldHeightDivisor};
    auto field = TextField::create(size, kPlaceholder);
    field->setBackgroundColor(Color::white());
    field->setTextColor(Color::black());
    field->setBorderStyle(TextField::BorderStyle::RoundedRect);
    field->setFont(WidgetStyle::kBoldFont, QuorvaneUtil::getSharedInstance().unitToFontSize(kFieldFontUnits));
    const auto control = weakAs<SubscribeMe>();
    // Pressing return submits the typed text. If the control is already gone, the handler answers
    // false.
    field->setShouldReturnHandler([control](TextField& typed) {
        auto self = control.lock();
        return self ? self->textFieldShouldReturn(typed) : false;
    });
    auto host = OverlayControlHost::create(field, Rect{Point{}, size});
    host->setTag(kEmailTag);
    view->addSubview(host);
    field->becomeFirstResponder();
}

void SubscribeMe::addEmailTextView(const std::string& address, bool)
{
    // Whether the address was verified is not shown.
    const Size size{szWin.width * kFieldWidthFactor * kQuarter, szWin.height / kFieldHeightDivisor};
    // The line is kSubscribedFormat followed by the address in angle brackets.
    const std::string line = std::string(kSubscribedFormat) + "<" + address + ">";
    auto text = TextView::create(size, line);
    // A long address is drawn smaller rather than cut off by the box.
    const Size room{size.width - 2.0 * TextView::kTextInset, size.height - 2.0 * TextView::kTextInset};
    double fontSize = FontUtil::mediumFontSize();
    // The text is measured wrapped to the room's width. Each pass multiplies the size by
    // kAddressFontStep but never goes below kSmallestAddressFontSize, so the loop always ends at
    // that floor even if the text still overflows.
    for (Size drawn = Label::measure(line, FontUtil::headerFont(), fontSize, room.width);
         (drawn.width > room.width || drawn.height > room.height) && fontSize > kSmallestAddressFontSize;
         drawn = Label::measure(line, FontUtil::headerFont(), fontSize, room.width)) {
        fontSize = std::max(kSmallestAddressFontSize, fontSize * kAddressFontStep);
    }
    text->setFont(FontUtil::headerFont(), fontSize);
    text->setTextColor(textColor);
    text->setTextAlignment(TextAlignment::Left);
    auto host = OverlayControlHost::create(text, Rect{Point{}, size});
    // The address line takes no taps, so they fall to the container.
    host->setUserInteractionEnabled(false);
    host->setTag(kEmailTag);
    view->addSubview(host);
}

std::shared_ptr<IconWithText> SubscribeMe::makeButton(const std::string& text, float fontSize, const Point& at,
                                                      std::int64_t tag, Action action)
{
    // The words under the picture in the page's text colour, as "Rate Us!"
    // stands under its star: over the learner's face they could not be read.
    const Color stroke = textColor.r + textColor.g + textColor.b > kLightColourSum ? Color::black() : Color::white();
    auto button = IconWithText::create(
        text, kButtonFont, static_cast<int>(FontUtil::equivalentFontSizeForDevice(fontSize)), at, static_cast<int>(tag),
        textColor, stroke, kButtonStrokeWeight, kButtonIcon, kButtonIconPath);
    placeButtonLabel(*button);
    button->updateIconOpacity(kIconOpacity, 1.0);
    button->setTouchSelectorTarget(sharedAs<Node>());
    const auto control = weakAs<SubscribeMe>();
    button->setTouchToggleSelector([control, action](const std::any& sender, int state) {
        if (auto self = control.lock()) {
            ((*self).*action)(sender, state);
        }
    });
    // The tag given at creation lets getChildByTag find the button later for relabelling, waiting
    // state and removal.
    button->addToParent(*this, kButtonZ);
    return button;
}

void SubscribeMe::placeButtonLabel(IconWithText& button) const
{
    const auto& icon = button.getIconSprite();
    // Without a measurable icon the button keeps its default layout, which avoids dividing by a
    // zero height.
    if (!icon || icon->getContentSize().height <= 0.0) {
        return;
    }
    // The icon is 1/10 of the window height on a tablet and 1/8.5 on a phone, for example 76.8 on
    // a 768-high tablet.
    const double iconHeight =
        szWin.height / (QuorvaneUtil::getSharedInstance().isIpad() ? kTabletIconDivisor : kPhoneIconDivisor);
    const auto& label = button.getLabel();
    // No wider than a few pictures: the phone's larger type would reach the
    // offers switch and the "Maybe Later" link beside it.
    double labelScale = kLabelScale;
    if (label && label->getContentSize().width > 0.0) {
        // With a 76.8 icon the label may be at most 192 wide. A 300-wide label then gets min(0.75,
        // 192 / 300) = 0.64.
        labelScale = std::min(labelScale, kLabelMaxWidthInIcons * iconHeight / label->getContentSize().width);
    }
    button.updateIconScale(iconHeight / icon->getContentSize().height, labelScale);
    if (label) {
        const double labelHalf = label->getContentSize().height * labelScale / 2.0;
        // The label's centre drops below the icon's centre by half the icon, a gap of height/192
        // and half the scaled label. On a 768-high tablet that is 38.4 + 4 + half the label.
        button.setLabelOffset(Point{0.0, -(iconHeight / 2.0 + szWin.height / kLabelGapDivisor + labelHalf)});
    }
}

void SubscribeMe::setSubscribeButtonText(const std::string& text)
{
    const auto button = getSubscribeButton();
    if (!button || !button->getLabel()) {
        return;
    }
    button->getLabel()->setString(text);
    // The layout is redone because the new text's width changes the label scale.
    placeButtonLabel(*button);
}

void SubscribeMe::addSubscribeMeButton(const std::string& text, Action action)
{
    // The button stands height/24 below the field's position, to its right.
    const Point at{textFieldPosition.x + szWin.width * kButtonXFactor * kQuarter,
                   textFieldPosition.y - szWin.height / kSubscribeButtonYDivisor};
    makeButton(text, kSubscribeFontSize, at, kSubscribeButtonTag, action);
}

void SubscribeMe::addSendEmailReportButton()
{
    // This button stands height/5 + height/48 below the field's position, under the subscribe
    // button.
    const Point at{textFieldPosition.x + szWin.width * kButtonXFactor * kQuarter,
                   textFieldPosition.y - szWin.height / kSendButtonYDivisor - szWin.height / kSendButtonDropDivisor};
    makeButton(kSendReportText, kSendFontSize, at, kSendReportButtonTag, &SubscribeMe::onSendReport);
    // A send asked for on an earlier visit may still be out.
    showSendReportWaiting(EmailSubscriptionManager::defaultManager().isSendingRequestedReports());
}

void SubscribeMe::showSendReportWaiting(bool waiting)
{
    // In the entry layout there is no such button and nothing changes.
    const auto button = std::dynamic_pointer_cast<IconWithText>(getChildByTag(kSendReportButtonTag));
    if (!button) {
        return;
    }
    // A log line is written only when the state actually flips, that is when "waiting" differs
    // from the button's current disabled state.
    if (waiting != !button->isEnabled()) {
        spdlog::info(waiting ? "\"Get Report Now!\" waits for the reports on their way"
                             : "\"Get Report Now!\" is back: the reports were answered");
    }
    button->setEnabled(!waiting);
    // Only the picture is dimmed: the words must stay readable.
    button->updateIconOpacity(waiting ? kSendingIconOpacity : kIconOpacity, 1.0);
    if (const auto& label = button->getLabel()) {
        // The text swaps between the two captions, and the label is laid out again because their
        // widths differ.
        label->setString(waiting ? kSendingReportText : kSendReportText);
        placeButtonLabel(*button);
    }
}

void SubscribeMe::addGetFreeStuffControl()
{
    const Size& W = szWin;
    // As wide as the container, which holds the sentence and the switch:
    // a wider box would take the taps meant for the "Maybe Later" link.
    auto box = OverlayView::create(
        Rect{0.0, W.height / kOffersTopDivisor, view->getFrame().size.width, W.height / kOffersHeightDivisor});
    box->setBackgroundColor(std::nullopt);
    box->setTag(kOffersBoxTag);

    // The sentence is 1.1 × 0.5 = 0.55 of the window wide, and the switch starts at that same x,
    // just right of the sentence.
    const Size textSize{W.width * kOffersWidthFactor * kSubscribeHalf, W.height / kOffersHeightDivisor};
    auto sentence = TextView::create(textSize, kOffersText);
    sentence->setFont(FontUtil::headerFont(), kSmallTextFactor * static_cast<float>(FontUtil::smallFontSize()));
    sentence->setTextColor(textColor);
    sentence->setTextAlignment(TextAlignment::Left);
    auto sentenceHost = OverlayControlHost::create(sentence, Rect{Point{}, textSize});
    sentenceHost->setUserInteractionEnabled(false);
    box->addSubview(sentenceHost);

    // The switch starts on, so offers are included unless the parent turns them off.
    auto offers = SwitchControl::create(true);
    auto switchHost = OverlayControlHost::create(offers,
                                                 Rect{W.width * kOffersWidthFactor * kSubscribeHalf, 0.0,
                                                      SwitchControl::kNaturalWidth, SwitchControl::kNaturalHeight});
    switchHost->setBackgroundColor(Color::red());
    switchHost->setCornerRadius(kSwitchCornerRadius);
    switchHost->setTag(kOffersSwitchTag);
    switchHost->setTransformScale(QuorvaneUtil::getSharedInstance().isIpad() ? kTabletSwitchScale : kPhoneSwitchScale);
    box->addSubview(switchHost);
    view->addSubview(box);

    // The link is offered only when a skip handler was given and the server does not require an
    // e-mail.
    if (skipHandler && !ServerSettings::sharedInstance().getIsEmailCompulsory()) {
        buildSkipText();
    }
}

void SubscribeMe::buildSkipText()
{
    const Size& W = szWin;
    // The frame is in root-view coordinates at 0.75 of the window width, and its y lines up with
    // the offers box's top inside the container.
    const Rect frame{W.width * kSkipXShare,
                     static_cast<float>(W.height - textFieldPosition.y + W.height / kOffersTopDivisor),
                     W.width * kSkipWidthShare, W.height / kSkipHeightDivisor};
    // The link captures a copy of the handler and not this control, so tapping it works without
    // the control.
    const Handler skip = skipHandler;
    skipLink = OverlayLinkLabel::create(frame, kSkipText, [skip](OverlayLinkLabel&) {
        if (skip) {
            skip();
        }
    });
    if (auto text = skipLink->getTextView()) {
        text->setFont(FontUtil::headerFont(), kSmallTextFactor * static_cast<float>(FontUtil::smallFontSize()));
        text->setTextColor(textColor);
        text->setTextAlignment(TextAlignment::Left);
    }
    skipLink->setTag(kSkipLinkTag);
    // The link lives in the root view, outside the container, which is why switchControls, onExit
    // and fadeNativeControls each handle it separately.
    OverlayWindow::getSharedInstance().getRootView()->addSubview(skipLink);
}

std::shared_ptr<OverlayLinkLabel> SubscribeMe::buildUnValidatedInfo(const OverlayView& beside)
{
    const Size& size = beside.getFrame().size;
    // The frame is placed relative to the view it sits beside, 2/3 across and raised by 1/8 of
    // that view's height, and it is width/5 of the window wide.
    const Rect frame{size.width / kUnvalidatedXDivisor, -size.height / kUnvalidatedRaiseDivisor,
                     szWin.width / kUnvalidatedWidthDivisor, size.height};
    const auto control = weakAs<SubscribeMe>();
    auto label = OverlayLinkLabel::create(frame, kUnvalidatedText, [control](OverlayLinkLabel& tapped) {
        if (auto self = control.lock()) {
            self->onUnValidatedButtonClicked(tapped);
        }
    });
    if (auto text = label->getTextView()) {
        text->setFont(FontUtil::headerFont(), FontUtil::mediumFontSize());
        text->setTextColor(textColor);
        text->setTextAlignment(TextAlignment::Center);
    }
    label->setBackgroundColor(std::nullopt);
    return label;
}

void SubscribeMe::onUnValidatedButtonClicked(OverlayLinkLabel&)
{
    spdlog::info("{}", kUnvalidatedLog);
    // The alert has no delegate, so dismissing it does not run subscribeHandler.
    showAlert(kUnvalidatedTitle, kUnvalidatedMessage, false);
}

std::shared_ptr<IconWithText> SubscribeMe::getSubscribeButton() const
{
    return std::dynamic_pointer_cast<IconWithText>(getChildByTag(kSubscribeButtonTag));
}

std::shared_ptr<TextField> SubscribeMe::getEmailField() const
{
    // The field is looked up through the container by tag on each call, since switchControls
    // replaces it.
    auto* host = view ? dynamic_cast<OverlayControlHost*>(view->viewWithTag(kEmailTag)) : nullptr;
    return host ? host->getControlAs<TextField>() : nullptr;
}

std::shared_ptr<SwitchControl> SubscribeMe::getOffersSwitch() const
{
    auto* host = view ? dynamic_cast<OverlayControlHost*>(view->viewWithTag(kOffersSwitchTag)) : nullptr;
    return host ? host->getControlAs<SwitchControl>() : nullptr;
}

std::string SubscribeMe::typedAddress() const
{
    const auto field = getEmailField();
    return field ? field->getText() : std::string{};
}

bool SubscribeMe::textFieldShouldReturn(TextField& field)
{
    // Answers true whether or not the address was accepted.
    subscribeUser(field.getText());
    return true;
}

void SubscribeMe::subscribeUser(const std::any&, int isTouchStarted)
{
    if (isTouchStarted != 1) {
        return;
    }
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    subscribeUser(typedAddress());
}

bool SubscribeMe::subscribeUser(const std::string& address)
{
    // Checked first: nothing that is not an address reaches the gate, the
    // settings or the queue.
    const auto refusal = EmailAddressCheck::refusal(address);
    // Only a result of None passes; any other refusal stops here with an alert.
    if (refusal != EmailAddressCheck::Refusal::None) {
        // The reason, not the address: the log never holds one.
        spdlog::warn("The typed address ({} bytes) is refused: {}", address.size(),
                     EmailAddressCheck::describe(refusal));
        showAlert(kInvalidTitle, EmailAddressCheck::describe(refusal), false);
        return false;
    }
    // Without a gate, the result is actualSubscribeUser's result.
    if (!requireParentalGate) {
        return actualSubscribeUser(address);
    }
    Node* parent = getParent();
    Node* host = parent != nullptr ? parent->getParent() : nullptr;
    // The gate is added to the grandparent node. Without one, nothing is shown and false is
    // returned.
    if (host == nullptr) {
        return false;
    }
    auto gate = ParentalGateBuilder::sharedInstance().getParentalGateForContactUs();
    // The keyboard is dismissed, and this node and its parent stop taking touches while the gate
    // shows. onParentGateFinished turns them back on.
    if (auto field = getEmailField()) {
        field->resignFirstResponder();
    }
    setUserInteractionEnabled(false);
    setParentInteraction(false);
    const auto control = weakAs<SubscribeMe>();
    const std::weak_ptr<NumericParentalGateScene> weakGate = gate;
    // The gate gets three callbacks: passed (subscribe, restore touches, show controls), cancelled
    // (show controls, restore touches) and shown (hide controls). They hold the gate only weakly,
    // so the gate does not keep itself alive through its own callbacks.
    gate->setupWith(
        kGateKey,
        [control, weakGate, address](const std::string&) {
            auto self = control.lock();
            auto shown = weakGate.lock();
            if (!self || !shown) {
                return;
            }
            self->actualSubscribeUser(address);
            self->onParentGateFinished(*shown);
            self->onShowNativeControls();
        },
        [control, weakGate] {
            auto self = control.lock();
            auto shown = weakGate.lock();
            if (!self || !shown) {
                return;
            }
            self->onShowNativeControls();
            self->onParentGateFinished(*shown);
        },
        [control] {
            if (auto self = control.lock()) {
                self->onHideNativeControls();
            }
        });
    host->addChild(gate, ParentalGate::GateZ);
    // True means the gate was shown, not that a subscription was made.
    return true;
}

bool SubscribeMe::actualSubscribeUser(const std::string& address)
{
    const auto offers = getOffersSwitch();
    // With no switch present, the sign-up is sent without offers.
    const bool withOffers = offers && offers->isOn();
    // The manager receives the lowered address, while the raised event and the stored user e-mail
    // keep the address as typed.
    const std::string lowered = lowerCase(address);
    // The manager logs the sign-up (without the address). A link is promised
    // only once the queue took the sign-up; until it answers, the parent is
    // told nothing rather than something untrue.
    const auto control = weakAs<SubscribeMe>();
    // The answer may come after this control has gone. In that case a plain alert with no delegate
    // is shown instead.
    EmailSubscriptionManager::defaultManager().subscribeUser(lowered, withOffers, [control](bool accepted) {
        const char* title = accepted ? kConfirmTitle : kSavedTitle;
        const char* message = accepted ? kConfirmMessage : kSavedMessage;
        if (auto self = control.lock()) {
            self->showAlert(title, message, true);
        } else {
            AlertView::create(title, message, {kOkButton}, {})->show();
        }
    });
    logEvent(kSubscribedAction);
    NotificationCenter::defaultCenter().postNotification(
        kRaiseEventNotification,
        std::map<std::string, std::string>{{kEventNameKey, kEmailAddedEvent}, {kEmailProperty, address}});
    if (auto field = getEmailField()) {
        field->setText("");
    }
    // The layout is rebuilt after kSwitchDelaySeconds. That rebuild does nothing if the control
    // has left the scene by then.
    switchControlsLater();
    configuration::AppConfiguration::getInstance().setUserEmail(address);
    return true;
}

void SubscribeMe::unsubscribeUser(const std::any&, int isTouchStarted)
{
    if (isTouchStarted != 1) {
        return;
    }
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    unsubscribeUser();
}

bool SubscribeMe::unsubscribeUser()
{
    const auto stored = Session::getSharedInstance().getEmailSubscriptions();
    // With nothing stored, an empty set is passed. A false result is shown as a network alert and
    // changes nothing else.
    const bool reachable =
        EmailSubscriptionManager::defaultManager().unSubscribeUser(stored ? *stored : EmailSubscriptions{});
    if (!reachable) {
        showAlert(kNoNetworkTitle, kNoNetworkMessage, false);
        return false;
    }
    logEvent(kUnsubscribedAction);
    showAlert(kGoodbyeTitle, kGoodbyeMessage, false);
    switchControlsLater();
    // Unsubscribing clears the stored user e-mail.
    configuration::AppConfiguration::getInstance().setUserEmail("");
    return true;
}

void SubscribeMe::onSendReport(const std::any&, int isTouchStarted)
{
    if (isTouchStarted != 1) {
        return;
    }
    EmailSubscriptionManager& manager = EmailSubscriptionManager::defaultManager();
    // A second tap while the reports are out is ignored without a bleep.
    if (manager.isSendingRequestedReports()) {
        return; // the first tap's reports are still out
    }
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    if (util::isNetworkReachable()) {
        logEvent(kSendNowAction);
        EmailReportSender().sendReports(true);
        // The button waits only if the manager actually began sending. The settled notification
        // observed in onEnter re-enables it.
        showSendReportWaiting(manager.isSendingRequestedReports());
        return;
    }
    // When offline, the parent gets an alert and a separate offline event is logged.
    showAlert(kNoReportsTitle, kNoReportsMessage, false);
    logEvent(kSendNowOfflineAction);
}

void SubscribeMe::showAlert(const char* title, const char* message, bool withDelegate)
{
    // An empty weak pointer means the alert calls no delegate when dismissed.
    std::weak_ptr<AlertViewDelegate> delegate;
    if (withDelegate) {
        delegate = std::static_pointer_cast<AlertViewDelegate>(sharedAs<SubscribeMe>());
    }
    AlertView::create(title, message, {kOkButton}, delegate)->show();
}

void SubscribeMe::alertViewDidDismissWithButtonIndex(AlertView&, int)
{
    // This runs for delegate alerts, which only actualSubscribeUser's confirmation and saved
    // alerts use.
    if (subscribeHandler) {
        subscribeHandler();
    }
}

void SubscribeMe::switchControlsLater()
{
    const auto control = weakAs<SubscribeMe>();
    // The delayed call is registered with this control as its target and locks the weak pointer
    // before rebuilding.
    RunLoop::getSharedInstance().performSelectorAfterDelay(
        control,
        [control] {
            if (auto self = control.lock()) {
                self->switchControls();
            }
        },
        kSwitchDelaySeconds);
}

void SubscribeMe::onHideNativeControls()
{
    // The parent is told only when a subscribe handler is set and the parent is a
    // NativeControlsHost. The fade below happens either way.
    if (subscribeHandler) {
        if (auto* host = dynamic_cast<NativeControlsHost*>(getParent())) {
            host->onHideNativeControls();
        }
    }
    fadeNativeControls(false);
}

void SubscribeMe::onShowNativeControls()
{
    if (subscribeHandler) {
        if (auto* host = dynamic_cast<NativeControlsHost*>(getParent())) {
            host->onShowNativeControls();
        }
    }
    fadeNativeControls(true);
}

void SubscribeMe::fadeNativeControls(bool shown)
{
    const double alpha = shown ? 1.0 : 0.0;
    // Copies are captured so the animation still reaches the views if the members are reset
    // meanwhile.
    const auto container = view;
    const auto link = skipLink;
    OverlayAnimation::animate(kFadeSeconds, [container, link, alpha] {
        if (container) {
            container->setAlpha(alpha);
        }
        if (link) {
            link->setAlpha(alpha);
        }
    });
    if (skipLink) {
        // While the link is faded out it also stops taking taps.
        skipLink->setUserInteractionEnabled(shown);
    }
}

void SubscribeMe::onParentGateFinished(ParentalGate& gate)
{
    // Touches are restored before the gate is taken away.
    setUserInteractionEnabled(true);
    setParentInteraction(true);
    gate.disappearAndCleanup();
}

void SubscribeMe::setParentInteraction(bool enabled)
{
    // Without a parent there is nothing to enable or disable.
    if (Node* parent = getParent()) {
        parent->setUserInteractionEnabled(enabled);
    }
}

} // namespace quorvane
