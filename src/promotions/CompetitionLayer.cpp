/*
 * Builds the competition screen on the overlay window and rebuilds it when the parent's state
 * changes. Each enter reads the session: with e-mail subscriptions and competition consent, the
 * leaderboard page and its title go up; otherwise the opt-in header and the SubscribeMe control
 * do. The control's handlers hold the layer weakly and lead to refresh, which queues at most one
 * pop and push of a fresh scene for the next main-queue turn. The title, header and web view are
 * found again by their tags, hidden together while a gate is up and removed on exit.
 */
#include "promotions/CompetitionLayer.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "analytics/competition/URLFormatter.h"
#include "data/services/AnalyticsSink.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/Session.h"
#include "parents/SubscribeMe.h"
#include "platform/app/OverlayControlHost.h"
#include "platform/app/OverlayWindow.h"
#include "platform/app/TextView.h"
#include "platform/app/WebView.h"
#include "platform/engine/Director.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/MainQueue.h"
#include "platform/services/HttpClient.h"
#include "shell/media/FontUtil.h"

namespace quorvane {

namespace {

// The overlay views the layer owns, by tag: they are hidden and shown together, and all of them
// are removed on exit.
constexpr std::int64_t kNativeTags[] = {CompetitionLayer::kTitleTag, CompetitionLayer::kOptinHeaderTag,
                                        CompetitionLayer::kWebViewTag};

OverlayView& overlayRoot()
{
    return *OverlayWindow::getSharedInstance().getRootView();
}

// Does nothing when no view carries the tag.
void removeOverlayView(std::int64_t tag)
{
    if (OverlayView* found = overlayRoot().viewWithTag(tag)) {
        if (auto web = dynamic_cast<WebView*>(found)) {
            // The page's late answer must not reach a layer that is going.
            web->setDelegate(nullptr);
        }
        found->removeFromSuperview();
    }
}

} // namespace

// Each call makes a fresh layer, so a refresh pushes a screen that reads the session again.
std::shared_ptr<SceneNode> CompetitionLayer::scene()
{
    auto scene = SceneNode::create();
    scene->addChild(std::make_shared<CompetitionLayer>(), 0, kLayerTag);
    return scene;
}

void CompetitionLayer::onEnter()
{
    QuorvaneActLayerBase::onEnter();
    setUserInteractionEnabled(true);
    refreshQueued = false;
    logEvent(kStartAction);
    playIntroMusic();
    // The hand button gets 90% of the window height, truncated to an int: a 768-high window gives
    // 691.
    setupHandButton(static_cast<int>(getWinSize().height * kHandButtonHeightShare));
    Session& session = Session::getSharedInstance();
    // The leaderboard needs both conditions; if either is missing, the opt-in form shows, and its
    // header names what is missing.
    if (parentHasSubscriptions() && session.isCompetitionConsentGiven()) {
        addLeaderboard();
        addLeaderboardLabel();
    } else {
        addLeaderboardOptinLabel();
        addSubscribeMeControl();
    }
}

bool CompetitionLayer::parentHasSubscriptions()
{
    const auto subscriptions = Session::getSharedInstance().getEmailSubscriptions();
    return subscriptions && subscriptions->hasSubscriptions();
}

void CompetitionLayer::addLeaderboard()
{
    // Any earlier page with this tag goes first, so entering again never stacks two web views.
    removeOverlayView(kWebViewTag);
    const Size view = getWinSize();
    // Full width, starting at 20% of the height and 80% tall: a 1024 by 768 window gives y 153.6
    // and height 614.4.
    auto page = WebView::create(Rect{0.0, view.height * kPageTopShare, view.width, view.height * kPageHeightShare});
    page->setTag(kWebViewTag);
    page->setBackgroundColor(Color::black());
    // The layer hears the load result; removeOverlayView clears this before the page goes.
    page->setDelegate(this);
    page->loadURL(URLFormatter::getLeaderboardURL());
    overlayRoot().addSubview(page);
}

void CompetitionLayer::addLeaderboardLabel()
{
    addLabel(kTitleTag, kTitleText, FontUtil::largeFontSize());
}

void CompetitionLayer::addLeaderboardOptinLabel()
{
    addLabel(kOptinHeaderTag, getLeaderboardHeader(), FontUtil::mediumFontSize());
}

void CompetitionLayer::addLabel(std::int64_t tag, const std::string& text, int fontSize)
{
    // Replacing by tag lets the header be rewritten in place, as onLeaderboardOptin does.
    removeOverlayView(tag);
    const Size view = getWinSize();
    // The top sits at 10% of the height, floored (768 gives 76), and the label is 20% of the
    // height tall.
    const Rect frame{0.0, std::floor(view.height * kLabelTopShare), view.width, view.height * kLabelHeightShare};
    auto label = TextView::create(frame.size, text);
    label->setFont(FontUtil::headerFont(), fontSize);
    label->setTextColor(Color::white());
    label->setTextAlignment(TextAlignment::Center);
    auto host = OverlayControlHost::create(label, frame);
    host->setUserInteractionEnabled(false);
    host->setTag(tag);
    overlayRoot().addSubview(host);
}

// With subscriptions present, only consent can be missing; otherwise the e-mail is missing, and
// the switch too when consent is also absent. For example (false, false) gives the longest text,
// and (true, either) gives the switch text.
std::string CompetitionLayer::getLeaderboardHeader(bool hasSubscriptions, bool consentGiven)
{
    if (hasSubscriptions) {
        return kSwitchOnText;
    }
    return consentGiven ? kAddEmailText : kAddEmailAndSwitchOnText;
}

std::string CompetitionLayer::getLeaderboardHeader() const
{
    return getLeaderboardHeader(parentHasSubscriptions(), Session::getSharedInstance().isCompetitionConsentGiven());
}

void CompetitionLayer::addSubscribeMeControl()
{
    const Size view = getWinSize();
    subscribeMe = SubscribeMe::create(Point{view.width * kSubscribeMeXShare, kSubscribeMeYShare * view.height});
    // Both handlers hold the layer weakly, so a control that outlives the layer calls nothing.
    const auto weak = weakAs<CompetitionLayer>();
    subscribeMe->setSubscribeHandler([weak] {
        if (auto self = weak.lock()) {
            self->refresh();
        }
    });
    subscribeMe->setLeaderboardOptinHandler([weak] {
        if (auto self = weak.lock()) {
            self->onLeaderboardOptin();
        }
    });
    subscribeMe->setRequireParentalGate(false);
    subscribeMe->setShowGetReports(false);
    addChild(subscribeMe, kSubscribeMeZ);
}

void CompetitionLayer::onLeaderboardOptin()
{
    // With subscriptions now present, the screen is rebuilt and the new screen checks consent too;
    // otherwise only the header text is swapped.
    if (parentHasSubscriptions()) {
        refresh();
    } else {
        addLeaderboardOptinLabel();
    }
}

void CompetitionLayer::competitionOptinSwitchChanged(bool on)
{
    // The value is only stored; the screen changes at the next enter or refresh.
    Session::getSharedInstance().setCompetitionConsentGiven(on);
}

void CompetitionLayer::refresh()
{
    // Calls made while a rebuild is queued are dropped, so two quick handlers give one pop and
    // push.
    if (refreshQueued) {
        return;
    }
    refreshQueued = true;
    const auto weak = weakAs<CompetitionLayer>();
    MainQueue::getSharedInstance().async([weak] {
        auto self = weak.lock();
        Director& director = Director::getSharedInstance();
        // Only while this screen is the one shown: never pop another screen.
        if (!self || !director.getRunningScene() || director.getRunningScene().get() != self->getParent()) {
            return;
        }
        // The screen is popped, then a new scene is pushed: the fresh layer's onEnter picks the
        // form from the session again.
        director.popScene();
        director.pushScene(scene());
    });
}

void CompetitionLayer::webViewDidFinishLoad(WebView&)
{
    spdlog::info("Competition page loaded!");
    logEvent(kCompletedAction);
}

void CompetitionLayer::webViewDidFailLoadWithError(WebView&, const std::string& error)
{
    // The address holds the learners' names: only the setting's host and path are told.
    spdlog::warn("Failed to load the page: {}, ERROR: {}",
                 HttpClient::describeForLog("GET", ServerSettings::sharedInstance().getCompetitionURL()), error);
    // The error text goes out as the event label.
    logEvent(kFailedAction, error);
}

void CompetitionLayer::onHideNativeControls()
{
    setNativeControlsHidden(true);
}

void CompetitionLayer::onShowNativeControls()
{
    setNativeControlsHidden(false);
}

void CompetitionLayer::setNativeControlsHidden(bool hidden)
{
    for (const std::int64_t tag : kNativeTags) {
        if (OverlayView* found = overlayRoot().viewWithTag(tag)) {
            found->setHidden(hidden);
        }
    }
}

void CompetitionLayer::removeNativeControls()
{
    for (const std::int64_t tag : kNativeTags) {
        removeOverlayView(tag);
    }
}

void CompetitionLayer::onExit()
{
    // The overlay views sit on the overlay window, not under this layer, so they are removed here
    // before the base exit or they would outlive the screen.
    unscheduleAllSelectors();
    removeNativeControls();
    logEvent(kEndAction);
    QuorvaneActLayerBase::onExit();
}

void CompetitionLayer::logEvent(const char* action, const std::optional<std::string>& label) const
{
    AnalyticsSink::current().logAnalyticsEventWithCategory(kCategory, action, label);
}

} // namespace quorvane
