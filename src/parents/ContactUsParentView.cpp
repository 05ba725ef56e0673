/*
 * Builds the parents' Contact Us page. On entry it logs analytics and then lays out a title, a
 * social view, a rate-us button, a subscribe control and a privacy-policy link. addTitle must run
 * before addSubscribeMeView, because it returns the corner the subscribe control is placed from.
 * On exit, engine children are removed by tag, while the privacy link is removed from the overlay
 * window's root view, where it lives instead of under this node. Button and link callbacks hold
 * weak references, so a click that arrives after the view is gone does nothing.
 */
#include "parents/ContactUsParentView.h"

#include <algorithm>

#include "data/settings/ServerSettings.h"
#include "parents/DeploymentSettings.h"
#include "parents/SocialView.h"
#include "parents/SubscribeMe.h"
#include "platform/app/OverlayAnimation.h"
#include "platform/app/OverlayLinkLabel.h"
#include "platform/app/OverlayWindow.h"
#include "platform/app/WebPageOpener.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/screens/QuorvaneActLayerBase.h"
#include "shell/startup/EventTracker.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

namespace {
// The title's centre is 1.5 twentieths of the view height under the page's top.
constexpr double kTitleTwentieths = 1.5;
// Each divisor and share below scales the window size. On a 1024x768 window, for example, the
// subscribe control sits 76.8 points under the title and its x is capped at 184.32.
constexpr double kSubscribeMeDropDivisor = 10.0;
constexpr double kSubscribeMeMaxXShare = 0.18;
constexpr double kSocialXShare = 4.0 / 5.0;
// The social view and the rate-us button share one row, a third of the window height up from the
// bottom.
constexpr double kRowYDivisor = 3.0;
constexpr double kRateUsLabelDropDivisor = 12.0;
constexpr double kPrivacyLeftDivisor = 5.0;
constexpr double kPrivacyInsetDivisor = 15.0;
constexpr double kPrivacyTopDivisor = 50.0;
constexpr double kPrivacyTopShare = 2.0 / 3.0;
// Wide enough for the link on one line in our font.
constexpr double kPrivacyWidthDivisor = 4.0;
constexpr double kPrivacyHeightDivisor = 7.0;
} // namespace

// The window size is read once here, and all later layout uses that stored value. The background's
// height gives the page's top edge.
std::shared_ptr<ContactUsParentView> ContactUsParentView::create(const Size& backgroundContentSize)
{
    auto view = std::make_shared<ContactUsParentView>();
    view->szWin = Director::getSharedInstance().getWinSize();
    view->backgroundContentSize = backgroundContentSize;
    return view;
}

void ContactUsParentView::onEnter()
{
    Node::onEnter();
    setUserInteractionEnabled(true);
    EventTracker& tracker = EventTracker::defaultTracker();
    tracker.logAnalyticsEventWithCategory(kAnalyticsCategory, kAnalyticsAction, kAnalyticsLabel);
    tracker.logMoveToStage(kStage);
    // The corner returned here, the title's left edge at its centre height, is what
    // addSubscribeMeView needs, so the title comes first.
    const Point corner = addTitle();
    addSocialView();
    addRateUs();
    addSubscribeMeView(corner);
    addPrivacyPolicy();
}

Point ContactUsParentView::addTitle()
{
    auto title = Label::create(ServerSettings::sharedInstance().getContactUsTitle(), FontUtil::headerFont(),
                               FontUtil::largeFontSize());
    title->setColor(kTextColor);
    title->setOpacity(1.0);
    // With a page height of 700 and a window height of 768, the title's y is 700 - 1.5 * 768 / 20
    // = 642.4.
    const Point at{szWin.width / 2.0, backgroundContentSize.height - kTitleTwentieths * szWin.height / 20.0};
    title->setPosition(at);
    addChild(title, kChildZ);
    // Half the label's width is taken off the centred x to give the title's left edge.
    return Point{at.x - title->getContentSize().width / 2.0, at.y};
}

void ContactUsParentView::addSubscribeMeView(const Point& titleCorner)
{
    // Under the title's left edge, but never so far right that the control's
    // button (0.65 of the view to the right of it) leaves the screen, as it
    // would under the shorter title of a phone.
    const double x = std::min(titleCorner.x, kSubscribeMeMaxXShare * szWin.width);
    auto control = SubscribeMe::create(Point{x, titleCorner.y - szWin.height / kSubscribeMeDropDivisor});
    control->setShowGetReports(true);
    control->setTextColor(kTextColor);
    control->setTag(kSubscribeMeTag);
    addChild(control, kChildZ);
}

void ContactUsParentView::addSocialView()
{
    auto social = SocialView::create(Point{kSocialXShare * szWin.width, szWin.height / kRowYDivisor});
    social->setLabelColor(kTextColor);
    social->setTag(kSocialViewTag);
    addChild(social, kChildZ);
}

void ContactUsParentView::addRateUs()
{
    auto button =
        IconWithText::create(kRateUsText, FontUtil::headerFont(), FontUtil::smallFontSize(),
                             Point{szWin.width / 2.0, szWin.height / kRowYDivisor}, kRateUsMadeTag, kTextColor,
                             kRateUsImage, kRateUsIconPath, Point{0.0, -szWin.height / kRateUsLabelDropDivisor});
    // Skips scaling when there is no icon or its height is zero, which avoids dividing by zero.
    if (const auto& icon = button->getIconSprite(); icon && icon->getContentSize().height > 0.0) {
        button->updateIconScale(kRateUsIconHeightShare * szWin.height / icon->getContentSize().height, 1.0);
    }
    button->setTag(kRateUsTag);
    button->addToParent(*this, kRateUsZ);
    button->setTouchSelectorTarget(sharedAs<Node>());
    // Captured weakly, so the button does not keep this view alive after it is removed.
    const auto view = weakAs<ContactUsParentView>();
    button->setTouchToggleSelector([view](const std::any& sender, int state) {
        if (auto self = view.lock()) {
            self->onRateUsButtonClicked(sender, state);
        }
    });
}

void ContactUsParentView::onRateUsButtonClicked(const std::any&, int isTouchStarted)
{
    // Only state 1, the start of a touch, acts, so a press bleeps and opens the dialog once.
    if (isTouchStarted != 1) {
        return;
    }
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    // The page is already behind the gate: no second one.
    if (auto* layer = dynamic_cast<QuorvaneActLayerBase*>(getParent())) {
        layer->showRateUsDialog(kRateUsAction, true);
    }
}

void ContactUsParentView::addPrivacyPolicy()
{
    // On a 1024x768 window the frame is x 136.53, y 527.36, width 256 and height 109.71.
    const Rect frame{szWin.width / kPrivacyLeftDivisor - szWin.width / kPrivacyInsetDivisor,
                     szWin.height / kPrivacyTopDivisor + kPrivacyTopShare * szWin.height,
                     szWin.width / kPrivacyWidthDivisor, szWin.height / kPrivacyHeightDivisor};
    const auto view = weakAs<ContactUsParentView>();
    privacyPolicy = OverlayLinkLabel::create(frame, kPrivacyPolicyText, [view](OverlayLinkLabel&) {
        if (auto self = view.lock()) {
            self->onPrivacyPolicyButtonClicked();
        }
    });
    if (auto text = privacyPolicy->getTextView()) {
        text->setFont(FontUtil::headerFont(), FontUtil::smallFontSize());
        text->setTextColor(kTextColor);
        text->setTextAlignment(TextAlignment::Left);
    }
    privacyPolicy->setTag(kPrivacyPolicyTag);
    // The link starts fully transparent and is faded in over kPrivacyFadeSeconds once it is added.
    privacyPolicy->setAlpha(0.0);
    OverlayWindow::getSharedInstance().getRootView()->addSubview(privacyPolicy);
    // The lambda holds its own copy of the pointer, so the animation still has the label even if
    // the member is reset in onExit meanwhile.
    const auto label = privacyPolicy;
    OverlayAnimation::animate(kPrivacyFadeSeconds, [label] { label->setAlpha(1.0); });
}

void ContactUsParentView::onPrivacyPolicyButtonClicked()
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    WebPageOpener::getSharedInstance().openURL(privacyPolicyURL());
}

std::string ContactUsParentView::privacyPolicyURL()
{
    const auto& deployment = DeploymentSettings::current();
    // Falls back to the built-in URL when no deployment settings are loaded.
    return deployment ? deployment->privacyPolicyUrl : std::string(DeploymentSettings::kDefaultPrivacyPolicyUrl);
}

void ContactUsParentView::onExit()
{
    removeChildByTag(kSocialViewTag, true);
    removeChildByTag(kSubscribeMeTag, true);
    removeChildByTag(kRateUsTag, true);
    // privacyPolicy is set only in onEnter, so this check lets onExit run safely without it.
    if (privacyPolicy) {
        privacyPolicy->removeFromSuperview();
        privacyPolicy.reset();
    }
    Node::onExit();
}

} // namespace quorvane
