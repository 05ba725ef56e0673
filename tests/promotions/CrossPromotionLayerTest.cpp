// The "our other apps" page with a scripted page on its bridge and a
// loopback page: what it registers and loads, the page's "goBack" and
// "openUrl", what every finished or failed load does, and that an exited
// page reports nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PromotionsTest.h"
#include "platform/app/OverlayButton.h"
#include "platform/app/OverlayWindow.h"
#include "platform/app/ScriptBridge.h"
#include "platform/app/WebView.h"
#include "promotions/AppStoreLinks.h"
#include "promotions/CrossPromotionLayer_Apple.h"

namespace quorvane::crosspromotionpage {
namespace {

using Layer = CrossPromotionLayer_Apple;

// Events are recorded as "category/action/label" and screens as "screen name", all in one list, so
// each test compares the whole sequence at once. An empty label leaves a trailing slash.
class RecordingCallback : public crosspromotion::CrossPromotionCallback {
public:
    void logEvent(const std::string& category, const std::string& action, const std::string& label) override
    {
        logged.push_back(category + "/" + action + "/" + label);
    }
    void logScreen(const std::string& name) override { logged.push_back("screen " + name); }
    std::vector<std::string> logged;
};

// The two flags choose which branch the layer takes. Each request is appended to done, in order,
// as "sheet id" or "open url".
class RecordingStoreLinks : public AppStoreLinks {
public:
    bool isTablet() const override { return tablet; }
    bool hasProductSheet() const override { return sheet; }
    void showProductSheet(const std::string& id) override { done.push_back("sheet " + id); }
    void openURL(const std::string& url) override { done.push_back("open " + url); }
    bool tablet = false;
    bool sheet = false;
    std::vector<std::string> done;
};

// The page's script: records the game's calls and answers them.
class ScriptedPage : public ScriptBridgePage {
public:
    // Records each call as its name followed by the dumped JSON data. Any call that expects a
    // reply is answered with {"hidden": true}.
    void callHandler(const std::string& name, const nlohmann::json& data, Reply reply) override
    {
        calls.push_back(name + " " + data.dump());
        if (reply) {
            reply(nlohmann::json{{"hidden", true}});
        }
    }
    std::vector<std::string> calls;
};

class CrossPromotionLayerTest : public PromotionsTest {
protected:
    // The page entered over the scene below, its bridge played by `page`.
    void enter()
    {
        // The scene gets app id "nw1" and a pointer to the fixture's callback, which lives as long
        // as the test does.
        auto scene = Layer::scene("nw1", &callback);
        layer = std::dynamic_pointer_cast<Layer>(scene->getChildByTag(Layer::kLayerTag));
        ASSERT_TRUE(layer);
        // The address and store links are set before the push, so the first load goes to the
        // loopback server at the layer's page path.
        layer->setPageAddress(server.url() + Layer::kPagePath);
        layer->setStoreLinks(links);
        // Entered without a turn of the main queue, so the page's script is
        // in place before the page's answer can arrive.
        director().pushScene(scene);
        director().applyPendingSceneChange();
        // The bridge exists once the scene change has been applied. The scripted page is attached
        // before the clock steps, so the "hideCurrentApp" call made after a finished load reaches
        // it.
        ASSERT_TRUE(layer->getBridge());
        layer->getBridge()->attachPage(page);
        step(0.05);
    }

    // What the page hears back from a call of the game's handler.
    std::vector<std::string> callFromPage(const std::string& name, const nlohmann::json& data)
    {
        std::vector<std::string> replies;
        // The replies are collected while the call runs. A false return, meaning the bridge did
        // not take the call, fails the expectation. An empty result means the handler did not
        // reply during the call.
        EXPECT_TRUE(layer->getBridge()->receiveFromPage(
            name, data, [&replies](const nlohmann::json& reply) { replies.push_back(reply.dump()); }));
        return replies;
    }

    // The page counts as shown while the running scene is the scene that holds the layer.
    bool pageIsShown() { return director().getRunningScene().get() == layer->getParent(); }

    RecordingCallback callback;
    // The layer and the bridge keep these objects, so the fixture holds them through shared
    // pointers and can still read them after the layer lets go.
    std::shared_ptr<RecordingStoreLinks> links = std::make_shared<RecordingStoreLinks>();
    std::shared_ptr<ScriptedPage> page = std::make_shared<ScriptedPage>();
    std::shared_ptr<Layer> layer;
};

// Every handler sends this reply to the page. Note that "true" is a string here.
const std::string kSuccess = R"({"success":"true"})";

TEST_F(CrossPromotionLayerTest, EnteringRegistersBothHandlersAndLoadsThePageOverTheWholeView)
{
    server.answerWith(200, "<html><title>Our apps</title></html>");
    enter();
    EXPECT_EQ(layer->getAppId(), "nw1");
    EXPECT_TRUE(layer->getBridge()->hasHandler(Layer::kGoBackHandler));
    EXPECT_TRUE(layer->getBridge()->hasHandler(Layer::kOpenUrlHandler));
    const auto view = layer->getWebView();
    ASSERT_TRUE(view);
    // The web view sits on the overlay root, not inside the layer, and covers the whole 1024x768
    // view.
    EXPECT_EQ(view->getParent(), OverlayWindow::getSharedInstance().getRootView().get());
    const Rect frame = view->getFrame();
    EXPECT_EQ((std::vector<double>{frame.origin.x, frame.origin.y, frame.size.width, frame.size.height}),
              (std::vector<double>{0.0, 0.0, 1024.0, 768.0}));

    deliverAnswers();
    const auto received = server.received();
    // Exactly one request is made, so entering loads the page path once and nothing else.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, "/crosspromotion/view/apps.html");
    // The screen is logged on entering and comes before the load's event. The finished load then
    // tells the page to hide the app with id "nw1".
    EXPECT_EQ(callback.logged, (std::vector<std::string>{"screen CrossPromotion", "CrossPromotion/PageLoaded/"}));
    EXPECT_EQ(page->calls, (std::vector<std::string>{R"(hideCurrentApp {"id":"nw1"})"}));
    EXPECT_TRUE(pageIsShown());
}

TEST_F(CrossPromotionLayerTest, GoBackRepliesSendsItsEventAndLeavesOnTheNextTurn)
{
    server.answerWith(200, "<html></html>");
    enter();
    deliverAnswers();
    callback.logged.clear();
    const auto view = layer->getWebView();

    // The data sent with goBack plays no part: this call sends an object and the next sends null,
    // and both get the same reply.
    EXPECT_EQ(callFromPage("goBack", nlohmann::json{{"from", "the back arrow"}}), std::vector<std::string>{kSuccess});
    // Still there while the bridge's call runs: the pop waits for the next turn.
    EXPECT_TRUE(pageIsShown());
    EXPECT_EQ(layer->getWebView(), view);
    // A second press before then leaves only once.
    EXPECT_EQ(callFromPage("goBack", nullptr), std::vector<std::string>{kSuccess});

    runDueJobs();
    step(0.05);
    EXPECT_TRUE(belowIsShown());
    // A depth of 1 means the two presses popped only one scene. The web view is detached from the
    // root on exit.
    EXPECT_EQ(director().getSceneStackDepth(), 1u);
    EXPECT_EQ(view->getParent(), nullptr);
    // Each press is logged, even though only the first one leads to leaving.
    EXPECT_EQ(callback.logged,
              (std::vector<std::string>{"CrossPromotion/BackButtonPressed/", "CrossPromotion/BackButtonPressed/"}));
}

// The page's own back request needs its script, which the game's web view
// never runs: a loaded page is left by the back button over its corner.
TEST_F(CrossPromotionLayerTest, ALoadedPageIsLeftByTouchingTheBackButtonOverItsTopLeftCorner)
{
    server.answerWith(200, "<html><title>Our apps</title></html>");
    enter();
    deliverAnswers();
    ASSERT_EQ(layer->getWebView()->getLoadState(), WebView::LoadState::Finished);
    const auto button = layer->getBackButton();
    ASSERT_TRUE(button);
    const auto& siblings = OverlayWindow::getSharedInstance().getRootView()->getSubviews();
    ASSERT_FALSE(siblings.empty());
    EXPECT_EQ(siblings.back(), button) << "the button is drawn over the page";
    const Rect frame = button->getFrame();
    // The button lies inside the top-left quarter of the view and does not touch its edges.
    EXPECT_LT(frame.getMaxX(), 1024.0 / 4.0);
    EXPECT_LT(frame.getMaxY(), 768.0 / 4.0);
    EXPECT_GT(frame.origin.x, 0.0);
    EXPECT_GT(frame.origin.y, 0.0);
    callback.logged.clear();

    // A touch on the page elsewhere stays on it.
    tapAt(Point{512.0, 384.0});
    runDueJobs();
    step(0.05);
    EXPECT_TRUE(pageIsShown());

    const Point centre = frame.getCenter();
    // The tap aims at the button's centre, with its y mirrored over the 768 height.
    tapAt(Point{centre.x, 768.0 - centre.y});
    runDueJobs();
    step(0.05);
    EXPECT_TRUE(belowIsShown());
    EXPECT_EQ(button->getParent(), nullptr);
    // Leaving by the button logs one press and removes the button from the overlay root.
    EXPECT_EQ(callback.logged, std::vector<std::string>{"CrossPromotion/BackButtonPressed/"});
}

TEST_F(CrossPromotionLayerTest, OpenUrlOpensOnlyStorePagesAndTheSheetOnlyForAStoreNumber)
{
    struct Case {
        const char* name;
        bool tablet;
        bool sheet;
        nlohmann::json data;
        std::vector<std::string> done;
        std::vector<std::string> logged;
    };
    const std::string store = "https://apps.example.org/app/id123";
    // A phone opens the address even when the sheet is available. A tablet with the sheet shows it
    // for a numeric store id, whether sent as a string or a number. An id such as "12a" falls back
    // to the address. Null data does nothing and logs nothing, while an empty object still logs a
    // click with an empty label. The store's own scheme is opened; javascript: and file: addresses
    // are not, yet their click is still logged.
    const std::vector<Case> cases{
        {"a phone never shows the sheet",
         false,
         true,
         {{"appId", "nw2"}, {"iosId", "123"}, {"iosUrl", store}},
         {"open " + store},
         {"CrossPromotion/LinkClicked/nw2"}},
        {"a tablet with the sheet",
         true,
         true,
         {{"appId", "nw2"}, {"iosId", "123"}, {"iosUrl", store}},
         {"sheet 123"},
         {"CrossPromotion/LinkClicked/nw2"}},
        {"a tablet without one",
         true,
         false,
         {{"appId", "nw2"}, {"iosId", "123"}, {"iosUrl", store}},
         {"open " + store},
         {"CrossPromotion/LinkClicked/nw2"}},
        {"no data", true, true, nullptr, {}, {}},
        {"missing members", true, true, nlohmann::json::object(), {}, {"CrossPromotion/LinkClicked/"}},
        {"a numeric store id",
         true,
         true,
         {{"appId", "nw3"}, {"iosId", 987654}},
         {"sheet 987654"},
         {"CrossPromotion/LinkClicked/nw3"}},
        {"a store id that is not a number",
         true,
         true,
         {{"appId", "nw3"}, {"iosId", "12a"}, {"iosUrl", store}},
         {"open " + store},
         {"CrossPromotion/LinkClicked/nw3"}},
        {"the store's own scheme",
         false,
         false,
         {{"appId", "nw4"}, {"iosUrl", "itms-apps://apps.example.org/app/id9"}},
         {"open itms-apps://apps.example.org/app/id9"},
         {"CrossPromotion/LinkClicked/nw4"}},
        {"a javascript: address is refused",
         false,
         false,
         {{"appId", "nw5"}, {"iosUrl", "javascript:alert(document.cookie)"}},
         {},
         {"CrossPromotion/LinkClicked/nw5"}},
        {"a file address is refused",
         false,
         false,
         {{"appId", "nw5"}, {"iosUrl", "file:///etc/passwd"}},
         {},
         {"CrossPromotion/LinkClicked/nw5"}},
    };
    enter();
    deliverAnswers();
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        // The links object is shared across the cases, so both flags and both records are reset
        // for each case.
        links->tablet = one.tablet;
        links->sheet = one.sheet;
        links->done.clear();
        callback.logged.clear();
        EXPECT_EQ(callFromPage("openUrl", one.data), std::vector<std::string>{kSuccess});
        EXPECT_EQ(links->done, one.done);
        EXPECT_EQ(callback.logged, one.logged);
    }
    // No openUrl call queues a departure, so after the due jobs the page is still shown.
    runDueJobs();
    EXPECT_TRUE(pageIsShown());
}

TEST_F(CrossPromotionLayerTest, EveryFinishedLoadHidesThisAppAndAFailureAfterThemSaysSoAndLeaves)
{
    server.answerWith(200, "<html></html>");
    enter();
    deliverAnswers();
    // The page moves on to another page of its own.
    layer->getWebView()->loadURL(server.url() + "/crosspromotion/view/more.html");
    deliverAnswers();
    // Each finished load, including the page's own move to another of its pages, repeats the
    // hideCurrentApp call.
    EXPECT_EQ(page->calls,
              (std::vector<std::string>{R"(hideCurrentApp {"id":"nw1"})", R"(hideCurrentApp {"id":"nw1"})"}));

    server.answerWith(503, "");
    layer->getWebView()->loadURL(server.url() + Layer::kPagePath);
    // The answer is awaited and the due jobs run without a step of the clock, so the events and
    // the alert are checked before the step below takes the page away.
    ASSERT_TRUE(HttpClient::sharedClient().waitUntilIdle(kAnswerWait));
    runDueJobs();
    EXPECT_EQ(callback.logged,
              (std::vector<std::string>{"screen CrossPromotion", "CrossPromotion/PageLoaded/",
                                        "CrossPromotion/PageLoaded/", "CrossPromotion/PageNotLoaded/"}));
    const auto alerts = shown<AlertView>();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->getTitle(), "No Internet Connectivity");
    EXPECT_EQ(alerts[0]->getMessage(),
              "Internet connectivity is needed to see our other apps.  Please try again "
              "once internet connectivity is restored");
    EXPECT_EQ(alerts[0]->getNumberOfButtons(), 1);
    EXPECT_EQ(alerts[0]->getButtonTitleAtIndex(0), "Ok");

    step(0.05);
    EXPECT_TRUE(belowIsShown());
    // The alert stays up over the scene below after the page has gone.
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"No Internet Connectivity"});
}

TEST_F(CrossPromotionLayerTest, AnExitedPageReportsNothingAndLeavesNothingBehind)
{
    server.answerWith(200, "<html></html>");
    enter();
    const auto bridge = layer->getBridge();
    const auto view = layer->getWebView();
    // Left another way than its own: the grown-up's back gesture, say.
    director().popScene();
    step(0.05);
    ASSERT_TRUE(belowIsShown());
    // Exiting clears the callback, the bridge and the web view. It also clears the view's delegate
    // and detaches the view, which is why the fixture kept its own pointers to the bridge and the
    // view.
    EXPECT_EQ(layer->getCallback(), nullptr);
    EXPECT_EQ(layer->getBridge(), nullptr);
    EXPECT_EQ(layer->getWebView(), nullptr);
    EXPECT_EQ(view->getDelegate(), nullptr);
    EXPECT_EQ(view->getParent(), nullptr);
    callback.logged.clear();
    page->calls.clear();

    // The load under way, and a late message of the page, reach nothing.
    deliverAnswers();
    // A late goBack with no reply function, sent to the bridge the test kept.
    bridge->receiveFromPage("goBack", nullptr, {});
    runDueJobs();
    step(0.05);
    // Neither the late load nor the goBack logs anything, and the page gets no hideCurrentApp
    // call.
    EXPECT_EQ(callback.logged, std::vector<std::string>{});
    EXPECT_TRUE(page->calls.empty());
    // The scene below was not taken away by the late requests to leave.
    EXPECT_TRUE(belowIsShown());
    EXPECT_EQ(director().getSceneStackDepth(), 1u);
}

} // namespace
} // namespace quorvane::crosspromotionpage
