/*
 * Runs the cross-promotion screen: a full-view web page on the overlay window, a back button above
 * it, and a script bridge between the page and the game. Enter builds the view, registers the
 * goBack and openUrl handlers, then adds the view and the button; each finished load sends
 * hideCurrentApp with this app's id. Each way out (the button, goBack, a failed load) goes through
 * popSceneLater, which queues one pop for the next main-queue turn. The web view, button and
 * bridge are dropped on exit, and the borrowed callback is forgotten there so later logs do
 * nothing.
 */
#include "promotions/CrossPromotionLayer_Apple.h"

#include <algorithm>
#include <cctype>

#include <spdlog/spdlog.h>

#include "data/names/ScreenNames.h"
#include "platform/app/AlertView.h"
#include "platform/app/OverlayButton.h"
#include "platform/app/OverlayImageView.h"
#include "platform/app/OverlayWindow.h"
#include "platform/app/ScriptBridge.h"
#include "platform/app/WebView.h"
#include "platform/engine/Director.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/MainQueue.h"
#include "promotions/AppStoreLinks.h"
#include "shell/media/QuorvaneCocosUtil.h"
#include "shell/screens/ScreenRegistry.h"

namespace quorvane {

namespace {

// Both handlers give this answer before they act on the request.
nlohmann::json successReply()
{
    return nlohmann::json{{CrossPromotionLayer_Apple::kSuccessMember, CrossPromotionLayer_Apple::kSuccessValue}};
}

std::string lowerCase(std::string text)
{
    // Each byte is passed as an unsigned char because std::tolower needs a value an unsigned char
    // can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return text;
}

} // namespace

std::shared_ptr<SceneNode> CrossPromotionLayer_Apple::scene(const std::string& appId,
                                                            crosspromotion::CrossPromotionCallback* callback)
{
    auto scene = SceneNode::create();
    scene->addChild(create(appId, callback), 0, kLayerTag);
    return scene;
}

std::shared_ptr<CrossPromotionLayer_Apple>
CrossPromotionLayer_Apple::create(const std::string& appId, crosspromotion::CrossPromotionCallback* callback)
{
    auto layer = std::make_shared<CrossPromotionLayer_Apple>();
    layer->appId = appId;
    layer->callback = callback;
    // These are the default store links; a test may swap them through setStoreLinks before enter.
    layer->storeLinks = std::make_shared<AppStoreLinks>();
    return layer;
}

CrossPromotionLayer_Apple::~CrossPromotionLayer_Apple()
{
    removeWebView();
}

std::string CrossPromotionLayer_Apple::defaultPageAddress()
{
    return std::string("https://") + kPageHost + kPagePath;
}

void CrossPromotionLayer_Apple::setStoreLinks(std::shared_ptr<AppStoreLinks> value)
{
    // A null argument falls back to the default links, so it cannot empty the pointer that openUrl
    // uses.
    storeLinks = value ? std::move(value) : std::make_shared<AppStoreLinks>();
}

void CrossPromotionLayer_Apple::onEnter()
{
    LayerColor::onEnter();
    setUserInteractionEnabled(true);
    popQueued = false;
    logAnalyticsMoveToScreen(kCrossPromotion);
    // The window size is read before the view and button frames are built, since both derive from
    // it.
    szWin = Director::getSharedInstance().getWinSize();
    initialiseWebView();
    setupWebViewJSBridge();
    OverlayWindow::getSharedInstance().getRootView()->addSubview(view);
    addBackButton();
}

void CrossPromotionLayer_Apple::addBackButton()
{
    const double height = szWin.height * kBackButtonHeightShare;
    auto picture = OverlayImageView::create(kBackImage);
    const Size art = picture->getImageSprite() ? picture->getImageSprite()->getContentSize() : Size{};
    // The width follows the art's aspect: art 60 by 40 and height 76.8 (a 768-high window) give
    // width 115.2 and margin 19.2. With no sprite or a zero art height, the button is square.
    const double width = art.height > 0.0 ? height * art.width / art.height : height;
    const double margin = height * kBackButtonMarginShare;
    backButton = OverlayButton::create(Rect{margin, margin, width, height});
    backButton->setTag(kBackButtonTag);
    picture->setFrame(Rect{0.0, 0.0, width, height});
    picture->setUserInteractionEnabled(false);
    backButton->addSubview(picture);
    const auto weak = weakAs<CrossPromotionLayer_Apple>();
    // The action holds the layer weakly, so a tap after the layer is gone does nothing.
    backButton->setAction([weak](OverlayButton&) {
        if (auto self = weak.lock()) {
            self->onBackButtonPressed();
        }
    });
    // Over the page, which fills the view.
    OverlayWindow::getSharedInstance().getRootView()->addSubview(backButton);
}

void CrossPromotionLayer_Apple::onBackButtonPressed()
{
    QuorvaneCocosUtil::getSharedInstance().playBleep();
    logAnalyticsEvent(kCrossPromotion, kBackButtonPressed, "");
    popSceneLater();
}

void CrossPromotionLayer_Apple::initialiseWebView()
{
    // This removes any earlier view and back button too, which is why onEnter adds the button only
    // afterwards.
    removeWebView();
    view = WebView::create(Rect{0.0, 0.0, szWin.width, szWin.height});
    view->setBackgroundColor(std::nullopt);
    // The answer comes on a later turn of the main queue, after the bridge is set up.
    view->loadURL(pageAddress);
}

void CrossPromotionLayer_Apple::setupWebViewJSBridge()
{
    bridge = ScriptBridge::bridgeForWebView(view);
    bridge->setWebViewDelegate(this);
    // The bridge lives in the layer, so its handlers hold the layer weakly.
    const auto weak = weakAs<CrossPromotionLayer_Apple>();
    bridge->registerHandler(kGoBackHandler, [weak](const nlohmann::json& data, const ScriptBridge::Reply& reply) {
        if (auto self = weak.lock()) {
            self->goBack(data, reply);
        }
    });
    bridge->registerHandler(kOpenUrlHandler, [weak](const nlohmann::json& data, const ScriptBridge::Reply& reply) {
        if (auto self = weak.lock()) {
            self->openUrl(data, reply);
        }
    });
}

void CrossPromotionLayer_Apple::logAnalyticsEvent(const std::string& category, const std::string& action,
                                                  const std::string& label)
{
    // After onExit the callback is null and events are dropped.
    if (callback != nullptr) {
        callback->logEvent(category, action, label);
    }
}

void CrossPromotionLayer_Apple::logAnalyticsMoveToScreen(const std::string& name)
{
    if (callback != nullptr) {
        callback->logScreen(name);
    }
}

void CrossPromotionLayer_Apple::goBack(const nlohmann::json& data, const ScriptBridge::Reply& reply)
{
    spdlog::debug("The page asked to go back: {}", data.dump());
    // The page is answered before the pop is queued, while the bridge still lives.
    reply(successReply());
    logAnalyticsEvent(kCrossPromotion, kBackButtonPressed, "");
    popSceneLater();
}

void CrossPromotionLayer_Apple::openUrl(const nlohmann::json& data, const ScriptBridge::Reply& reply)
{
    spdlog::debug("The page asked to open an app: {}", data.dump());
    reply(successReply());
    // A null request is answered but does nothing else.
    if (data.is_null()) {
        return;
    }
    // Missing members read as "", so an empty object logs an empty label and is then dropped as an
    // unopenable address.
    const std::string clickedApp = textOf(data, kAppIdMember);
    const std::string storeItemId = textOf(data, kIosIdMember);
    const std::string storeAddress = textOf(data, kIosUrlMember);
    logAnalyticsEvent(kCrossPromotion, kLinkClicked, clickedApp);
    // The sheet keeps the page underneath; anything else leaves the game.
    if (storeLinks->isTablet() && storeLinks->hasProductSheet() && isStoreItemId(storeItemId)) {
        storeLinks->showProductSheet(storeItemId);
        return;
    }
    // Only http, https and the store scheme reach the system; anything else is logged and dropped.
    if (!isOpenableAppAddress(storeAddress)) {
        spdlog::warn("The page asked to open an address that is not a store or web page; ignored");
        return;
    }
    storeLinks->openURL(storeAddress);
}

void CrossPromotionLayer_Apple::webViewDidFinishLoad(WebView&)
{
    spdlog::info("I am now done with the content can call the handler");
    logAnalyticsEvent(kCrossPromotion, kPageLoaded, "");
    if (!bridge) {
        return;
    }
    // This is sent after each finished load, so a reload gets the id again; the page's answer is
    // only logged.
    bridge->callHandler(kHideCurrentAppHandler, nlohmann::json{{kIdMember, appId}}, [](const nlohmann::json& response) {
        spdlog::debug("The page answered hideCurrentApp: {}", response.dump());
    });
}

void CrossPromotionLayer_Apple::webViewDidFailLoadWithError(WebView&, const std::string& error)
{
    spdlog::info("Finished loading with error {}", error);
    logAnalyticsEvent(kCrossPromotion, kPageNotLoaded, "");
    // The alert follows the screen, so it is seen over the one below once the pop is done.
    AlertView::create(kOfflineTitle, kOfflineMessage, {kOfflineButton})->show();
    popSceneLater();
}

void CrossPromotionLayer_Apple::popSceneLater()
{
    // Later requests made while one pop is queued are dropped, since the button, goBack and a
    // failed load can all ask.
    if (popQueued) {
        return;
    }
    popQueued = true;
    const auto weak = weakAs<CrossPromotionLayer_Apple>();
    MainQueue::getSharedInstance().async([weak] {
        if (auto self = weak.lock()) {
            self->popScene();
        }
    });
}

void CrossPromotionLayer_Apple::popScene()
{
    // The overlay views go even when no pop follows.
    removeWebView();
    Director& director = Director::getSharedInstance();
    // A pop asked for twice, or after another screen came over this one,
    // must not take away a screen that is not ours.
    const auto running = director.getRunningScene();
    if (!running || running.get() != getParent()) {
        return;
    }
    // When there is a screen below, the layer goes back to it.
    if (director.getSceneStackDepth() > 1) {
        director.popScene();
        return;
    }
    // Started on this screen alone (`--screen`): back is the home screen.
    if (auto home = ScreenRegistry::registry.create(ScreenNames::Home)) {
        // When the registry gives no home scene, nothing replaces this one.
        director.replaceScene(std::move(home));
    }
}

void CrossPromotionLayer_Apple::removeWebView()
{
    // Each piece is reset after removal, so repeated calls from initialiseWebView, popScene,
    // onExit and the destructor find nothing left.
    if (backButton) {
        backButton->removeFromSuperview();
        backButton.reset();
    }
    if (!view) {
        return;
    }
    // The delegate is cleared first so no load result reaches the layer after removal.
    view->setDelegate(nullptr);
    view->removeFromSuperview();
    view.reset();
}

void CrossPromotionLayer_Apple::onExit()
{
    removeWebView();
    // The callback is borrowed, so it is forgotten here; later log calls become no-ops.
    callback = nullptr;
    if (bridge) {
        bridge->setWebViewDelegate(nullptr);
        bridge.reset();
    }
    LayerColor::onExit();
}

bool CrossPromotionLayer_Apple::isOpenableAppAddress(const std::string& url)
{
    const auto colon = url.find("://");
    if (colon == std::string::npos || colon + 3 >= url.size()) {
        return false;
    }
    const std::string scheme = lowerCase(url.substr(0, colon));
    if (scheme != "http" && scheme != "https" && scheme != kStoreScheme) {
        return false;
    }
    // No blanks or control bytes: the system is handed one well-formed address.
    return std::none_of(url.begin(), url.end(), [](unsigned char ch) { return ch <= ' ' || ch == 0x7F; });
}

bool CrossPromotionLayer_Apple::isStoreItemId(const std::string& text)
{
    // "123" passes; "", "12a", "-5" and "1 2" fail.
    return !text.empty()
        && std::all_of(text.begin(), text.end(), [](unsigned char ch) { return ch >= '0' && ch <= '9'; });
}

std::string CrossPromotionLayer_Apple::textOf(const nlohmann::json& data, const char* member)
{
    // A request that is an array, text or number gives "" for every member.
    if (!data.is_object()) {
        return {};
    }
    // Other non-string values come back as their JSON text too: a boolean true gives "true", and a
    // number gives its digits.
    const auto found = data.find(member);
    if (found == data.end() || found->is_null()) {
        return {};
    }
    // A store identifier may come as a number; its digits are its text.
    return found->is_string() ? found->get<std::string>() : found->dump();
}

} // namespace quorvane
