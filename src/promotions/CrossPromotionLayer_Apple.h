#pragma once
// The "our other apps" screen: a web page from our own server listing our
// other apps, filling the view. The page and the game talk through the web
// view's script bridge: the page asks to go back ("goBack") or to open an
// app's store page ("openUrl"), and after every finished load the game tells
// the page which app shows it ("hideCurrentApp"), so the page can leave that
// app out. A failed load says an internet connection is needed and goes
// back to the screen below. The game's web view runs no page script, so the
// page's own back request never comes on this platform: a back button in
// the top-left corner, as the grown-ups' pages have, leaves the page the
// same way. Every event and screen view goes through the
// borrowed callback, forgotten on exit. The layer owns the web view (from
// enter to exit) and the bridge. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/CrossPromotionCallback.h"
#include "platform/app/WebViewDelegate.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/Size.h"

namespace quorvane {

class AppStoreLinks;
class OverlayButton;
class SceneNode;
class ScriptBridge;
class WebView;

class CrossPromotionLayer_Apple : public LayerColor, public WebViewDelegate {
public:
    static constexpr const char* ScreenName = "CrossPromotionLayer_Apple";
    static constexpr std::int64_t kLayerTag = 8888;

    static constexpr const char* kCrossPromotion = "CrossPromotion";
    static constexpr const char* kPageLoaded = "PageLoaded";
    static constexpr const char* kPageNotLoaded = "PageNotLoaded";
    static constexpr const char* kBackButtonPressed = "BackButtonPressed";
    static constexpr const char* kLinkClicked = "LinkClicked";
    static constexpr const char* kPageHost = "apps.quorvane.example";
    static constexpr const char* kPagePath = "/crosspromotion/view/apps.html";
    // The grown-ups' pages' back picture, over the page's top-left corner.
    static constexpr const char* kBackImage = "Assets/image/quorvane/report/back.png";
    static constexpr std::int64_t kBackButtonTag = 8889;
    // Its height in the view's height and its margin in its own height.
    static constexpr double kBackButtonHeightShare = 0.1;
    static constexpr double kBackButtonMarginShare = 0.25;

    static constexpr const char* kGoBackHandler = "goBack";
    static constexpr const char* kOpenUrlHandler = "openUrl";
    static constexpr const char* kHideCurrentAppHandler = "hideCurrentApp";
    static constexpr const char* kSuccessMember = "success";
    // A text, not a boolean: the page compares it as one.
    static constexpr const char* kSuccessValue = "true";
    static constexpr const char* kIdMember = "id";
    static constexpr const char* kAppIdMember = "appId";
    static constexpr const char* kIosIdMember = "iosId";
    static constexpr const char* kIosUrlMember = "iosUrl";
    // The store app's own scheme, besides http and https.
    static constexpr const char* kStoreScheme = "itms-apps";

    static constexpr const char* kOfflineTitle = "No Internet Connectivity";
    static constexpr const char* kOfflineMessage =
        "Internet connectivity is needed to see our other apps.  Please try again once internet connectivity is "
        "restored";
    static constexpr const char* kOfflineButton = "Ok";

    // A new scene holding one new layer (tag 8888) for the app `appId`.
    static std::shared_ptr<SceneNode> scene(const std::string& appId, crosspromotion::CrossPromotionCallback* callback);
    static std::shared_ptr<CrossPromotionLayer_Apple> create(const std::string& appId,
                                                             crosspromotion::CrossPromotionCallback* callback);
    // "https://" + kPageHost + kPagePath.
    static std::string defaultPageAddress();

    CrossPromotionLayer_Apple() = default;
    ~CrossPromotionLayer_Apple() override;

    void onEnter() override;
    void onExit() override;

    void initialiseWebView();
    void setupWebViewJSBridge();
    void logAnalyticsEvent(const std::string& category, const std::string& action, const std::string& label);
    void logAnalyticsMoveToScreen(const std::string& name);
    // Back to the screen below, when this screen is still the one shown.
    void popScene();
    void removeWebView();

    void webViewDidFinishLoad(WebView& view) override;
    void webViewDidFailLoadWithError(WebView& view, const std::string& error) override;

    // The bridge's handlers.
    void goBack(const nlohmann::json& data, const std::function<void(const nlohmann::json&)>& reply);
    // The back button's action: leaves as the page's own request does.
    void onBackButtonPressed();
    void openUrl(const nlohmann::json& data, const std::function<void(const nlohmann::json&)>& reply);

    // An address "openUrl" may hand over: http, https or the store's scheme.
    static bool isOpenableAppAddress(const std::string& url);
    // A store item identifier: one or more ASCII digits and nothing else.
    static bool isStoreItemId(const std::string& text);

    // Before enter: another page (a test's loopback fake), other store links.
    void setPageAddress(std::string value) { pageAddress = std::move(value); }
    void setStoreLinks(std::shared_ptr<AppStoreLinks> value);

    const std::string& getAppId() const { return appId; }
    crosspromotion::CrossPromotionCallback* getCallback() const { return callback; }
    const Size& getWinSize() const { return szWin; }
    const std::shared_ptr<WebView>& getWebView() const { return view; }
    const std::shared_ptr<ScriptBridge>& getBridge() const { return bridge; }
    const std::shared_ptr<OverlayButton>& getBackButton() const { return backButton; }

private:
    // The pop waits for the next turn of the main queue: the bridge or the
    // view that asked for it is still running its call when it is asked.
    void popSceneLater();
    void addBackButton();
    // A member of the page's object as text; "" when missing.
    static std::string textOf(const nlohmann::json& data, const char* member);

    std::string appId;
    crosspromotion::CrossPromotionCallback* callback = nullptr;
    Size szWin;
    std::string pageAddress = defaultPageAddress();
    std::shared_ptr<AppStoreLinks> storeLinks;
    std::shared_ptr<WebView> view;
    std::shared_ptr<OverlayButton> backButton;
    std::shared_ptr<ScriptBridge> bridge;
    bool popQueued = false;
};

} // namespace quorvane
