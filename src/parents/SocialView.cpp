/*
 * Builds the "Share It!" group: a caption at labelPosition and three icon buttons spread across
 * the window at the caption's height, with e-mail on the left and the two networks to its right. A
 * network button logs an event, plays a bleep and fetches that network's share text. It then tries
 * the system composer, and opens the network's web share page built from the same text when the
 * composer cannot take that service type. The e-mail button opens the server's e-mail share link.
 * Views must come from create, which sets szWin and labelPosition before onEnter lays out the
 * children.
 */
#include "parents/SocialView.h"

#include <spdlog/spdlog.h>

#include "data/settings/ServerSettings.h"
#include "data/settings/ServerSettingsFactory.h"
#include "parents/DeploymentSettings.h"
#include "platform/app/PercentEncoding.h"
#include "platform/app/SocialComposer.h"
#include "platform/app/WebPageOpener.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "shell/media/FontUtil.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/startup/EventTracker.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {

namespace {

// A missing field becomes an empty component, so its parameter still appears with no value, as in
// "&picture=&description=".
std::string valueOf(const std::optional<std::string>& member)
{
    return PercentEncoding::component(member.value_or(""));
}

// The built-in text stands in for a remote one that cannot be read: a
// freshly made settings object holds only the built-in defaults.
std::optional<SocialShareInfo> withDefault(std::optional<SocialShareInfo> (ServerSettings::*getter)() const)
{
    // The pointer to a getter lets one helper serve both networks, asking the shared settings
    // first.
    if (auto remote = (ServerSettings::sharedInstance().*getter)()) {
        return remote;
    }
    spdlog::warn("The remote share text cannot be read; sharing the built-in one");
    const auto defaults = ServerSettingsFactory::createServerSettingsInstance();
    // If the factory makes no settings object there is no share text, and the click handlers stop
    // after logging and the bleep.
    return defaults ? ((*defaults).*getter)() : std::nullopt;
}

} // namespace

std::shared_ptr<SocialView> SocialView::create(const Point& labelPosition)
{
    auto view = std::make_shared<SocialView>();
    view->szWin = Director::getSharedInstance().getWinSize();
    view->labelPosition = labelPosition;
    return view;
}

std::string SocialView::facebookShareURL(const SocialShareInfo& info, const std::string& appId)
{
    // The app id is encoded like every other value, and each parameter name is always present even
    // when its value is empty.
    return std::string(kFacebookHost) + "/dialog/feed?app_id=" + PercentEncoding::component(appId)
        + "&display=popup&link=" + valueOf(info.url) + "&picture=" + valueOf(info.onlineImageUrl) + "&description="
        + valueOf(info.body) + "&caption=" + valueOf(info.title) + "&redirect_uri=" + valueOf(info.redirectUrl);
}

std::string SocialView::twitterShareURL(const SocialShareInfo& info)
{
    return std::string(kTwitterHost) + "/intent/tweet?text=" + valueOf(info.body) + "&url=" + valueOf(info.url)
        + "&hashtags=" + valueOf(info.hashtags) + "&via=" + valueOf(info.via);
}

std::string SocialView::emailShareURL(const std::string& link)
{
    return PercentEncoding::escapeForURL(link);
}

std::optional<SocialShareInfo> SocialView::facebookShareInfo()
{
    return withDefault(&ServerSettings::getShareInfoForFB);
}

std::optional<SocialShareInfo> SocialView::twitterShareInfo()
{
    return withDefault(&ServerSettings::getShareInfoForTW);
}

void SocialView::onEnter()
{
    Node::onEnter();
    setUserInteractionEnabled(true);
    addLabel();
    // The last argument is a step in units of W/12 from the group's centre at 4/5 of the width. On
    // a 1200-wide window the e-mail, first and second network buttons stand at x 860, 960 and
    // 1060.
    addButton("", kEmailImage, &SocialView::onEmailClicked, -1);
    addButton("", kFacebookImage, &SocialView::onFBClicked, 0);
    addButton("", kTwitterImage, &SocialView::onTWClicked, 1);
}

void SocialView::addLabel()
{
    auto label = Label::create(kLabelText, FontUtil::headerFont(), FontUtil::smallFontSize());
    label->setColor(labelColor);
    label->setOpacity(1.0);
    label->setPosition(labelPosition);
    addChild(label, kLabelZ);
}

void SocialView::addButton(const std::string& caption, const std::string& image, Handler handler, int xMargin)
{
    const Point position{kButtonsCentreShare * szWin.width + xMargin * szWin.width / kButtonSpreadDivisor,
                         labelPosition.y};
    auto button = IconWithText::create(caption, FontUtil::buttonFont(), FontUtil::mediumFontSize(), position,
                                       kButtonTag, Color::white(), image, kButtonIconPath);
    button->addToParent(*this, kButtonZ);
    button->setTouchSelectorTarget(sharedAs<Node>());
    // The button's stored callback holds only a weak pointer, so it does not keep the view alive,
    // and a touch after the view is gone does nothing.
    const auto view = weakAs<SocialView>();
    button->setTouchToggleSelector([view, handler](const std::any& sender, int state) {
        if (auto self = view.lock()) {
            ((*self).*handler)(sender, state);
        }
    });
    // The icon just under the caption.
    double iconHeight = 0.0;
    // The icon is scaled to 0.85 of the spacing. On a 1200-wide window the spacing is 100, so a
    // 170-wide texture gets scale 0.5 and becomes 85 wide. A zero-width texture is left unscaled,
    // which avoids dividing by zero, and its height then counts as 0.
    if (const auto& icon = button->getIconSprite(); icon && icon->getContentSize().width > 0.0) {
        button->updateIconScale(kIconWidthShare * szWin.width / kButtonSpreadDivisor / icon->getContentSize().width,
                                1.0);
        iconHeight = icon->getContentSize().height * icon->getScaleY();
    }
    // The icon's top is moved down by its own scaled height below the caption's y, keeping its x.
    button->updateIconPosition(Point{button->getIconPosition().x, labelPosition.y - iconHeight}, Point{});
}

bool SocialView::canShowSocialDialog(const SocialShareInfo& info)
{
    SocialComposer& composer = SocialComposer::current();
    const std::string serviceType = info.serviceType.value_or("");
    // Returns false without showing anything, and the caller then falls back to the web share
    // page.
    if (!composer.isAvailableForServiceType(serviceType)) {
        return false;
    }
    const SocialComposer::Post post{info.title.value_or(""), info.body.value_or(""), info.url.value_or(""),
                                    info.imageUrl.value_or("")};
    const std::string shared = info.sharedEvent.value_or("");
    const std::string cancelled = info.cancelEvent.value_or("");
    // When the composer finishes, a finished post logs the share's shared event and any other
    // result logs its cancel event. A missing event name is logged as an empty action.
    composer.present(serviceType, post, [shared, cancelled](SocialComposer::Result result) {
        logEvent(result == SocialComposer::Result::Done ? shared : cancelled);
    });
    return true;
}

void SocialView::onEmailClicked(const std::any&, int isTouchStarted)
{
    // The handler acts only on state 1, the touch starting, so the release of the same touch does
    // nothing.
    if (isTouchStarted != 1) {
        return;
    }
    logEvent(kEmailAction);
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    // A link nothing can open is told to the parent by the opener, as every
    // other outward link is.
    WebPageOpener::getSharedInstance().openURL(emailShareURL(ServerSettings::sharedInstance().getShareByEmailUrl()));
}

void SocialView::onFBClicked(const std::any&, int isTouchStarted)
{
    if (isTouchStarted != 1) {
        return;
    }
    logEvent(kFacebookAction);
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    const auto info = facebookShareInfo();
    if (!info) {
        return;
    }
    if (!canShowSocialDialog(*info)) {
        // A deployment's own app id takes precedence over the one in the server settings.
        const auto& deployment = DeploymentSettings::current();
        WebPageOpener::getSharedInstance().openURL(facebookShareURL(
            *info,
            deployment && deployment->facebookAppId ? *deployment->facebookAppId
                                                    : ServerSettings::sharedInstance().getShareByFBAppID()));
    }
}

void SocialView::onTWClicked(const std::any&, int isTouchStarted)
{
    if (isTouchStarted != 1) {
        return;
    }
    logEvent(kTwitterAction);
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    const auto info = twitterShareInfo();
    if (!info) {
        return;
    }
    if (!canShowSocialDialog(*info)) {
        WebPageOpener::getSharedInstance().openURL(twitterShareURL(*info));
    }
}

void SocialView::logEvent(const std::string& action)
{
    // Every share event uses the same category and label, and only the action differs.
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(kAnalyticsCategory, action, kAnalyticsLabel);
}

} // namespace quorvane
