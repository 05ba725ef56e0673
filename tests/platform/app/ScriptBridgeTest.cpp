// The script bridge between a web view's page and the game, with a scripted
// page in place of a page script: handlers by name and their replies, calls
// to the page, and the load notices of a real load from a loopback page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/OverlayWindow.h"
#include "platform/app/ScriptBridge.h"
#include "platform/app/WebView.h"
#include "platform/services/HttpClient.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"

namespace quorvane::scriptbridge {
namespace {

// A bound a loopback answer never nears, even on a loaded machine.
constexpr double kAnswerWait = 30.0;

// The page's end: records the game's calls and answers each with its name.
class ScriptedPage : public ScriptBridgePage {
public:
    void callHandler(const std::string& name, const nlohmann::json& data, Reply reply) override
    {
        calls.push_back(name + " " + data.dump());
        if (reply) {
            reply(nlohmann::json{{"heard", name}});
        }
    }
    std::vector<std::string> calls;
};

class RecordingBridgeDelegate : public WebViewDelegate {
public:
    void webViewDidFinishLoad(WebView&) override { events.push_back("finished"); }
    void webViewDidFailLoadWithError(WebView&, const std::string&) override { events.push_back("failed"); }
    std::vector<std::string> events;
};

class ScriptBridgeTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        OverlayWindow::resetSharedInstanceForTesting();
        runScene();
        view = WebView::create(Rect{0.0, 0.0, 400.0, 300.0}, &client);
        OverlayWindow::getSharedInstance().getRootView()->addSubview(view);
    }
    void TearDown() override
    {
        view.reset();
        OverlayWindow::resetSharedInstanceForTesting();
        EngineTest::TearDown();
    }

    void deliverAnswers()
    {
        ASSERT_TRUE(client.waitUntilIdle(kAnswerWait));
        runDueJobs();
    }

    LoopbackServer server;
    HttpClient client;
    std::shared_ptr<WebView> view;
};

TEST_F(ScriptBridgeTest, ThePageReachesOnlyRegisteredHandlersAndHearsTheirReplies)
{
    auto bridge = ScriptBridge::bridgeForWebView(view);
    std::vector<std::string> heard;
    bridge->registerHandler("goBack", [&heard](const nlohmann::json& data, const ScriptBridge::Reply& reply) {
        heard.push_back("first " + data.dump());
        reply(nlohmann::json{{"success", "true"}});
    });
    // A later handler of the same name is the one that runs.
    bridge->registerHandler("goBack", [&heard](const nlohmann::json& data, const ScriptBridge::Reply& reply) {
        heard.push_back("second " + data.dump());
        reply(nlohmann::json{{"success", "true"}});
    });

    std::vector<std::string> replies;
    const auto record = [&replies](const nlohmann::json& response) { replies.push_back(response.dump()); };
    EXPECT_TRUE(bridge->receiveFromPage("goBack", nlohmann::json{{"from", "page"}}, record));
    EXPECT_FALSE(bridge->receiveFromPage("openUrl", nlohmann::json::object(), record));
    // A page that wants no answer still reaches the handler, which may reply.
    EXPECT_TRUE(bridge->receiveFromPage("goBack", nullptr, {}));

    EXPECT_EQ(heard, (std::vector<std::string>{R"(second {"from":"page"})", "second null"}));
    EXPECT_EQ(replies, (std::vector<std::string>{R"({"success":"true"})"}));
}

TEST_F(ScriptBridgeTest, CallsToThePageGoToTheAttachedPageOnly)
{
    auto bridge = ScriptBridge::bridgeForWebView(view);
    std::vector<std::string> answers;
    // No page script runs here: the call is dropped, nobody answers.
    bridge->callHandler("hideCurrentApp", nlohmann::json{{"id", "nw1"}},
                        [&answers](const nlohmann::json& response) { answers.push_back(response.dump()); });
    auto page = std::make_shared<ScriptedPage>();
    bridge->attachPage(page);
    bridge->callHandler("hideCurrentApp", nlohmann::json{{"id", "nw1"}},
                        [&answers](const nlohmann::json& response) { answers.push_back(response.dump()); });
    bridge->callHandler("noAnswerWanted", nlohmann::json::object());

    EXPECT_EQ(page->calls, (std::vector<std::string>{R"(hideCurrentApp {"id":"nw1"})", "noAnswerWanted {}"}));
    EXPECT_EQ(answers, (std::vector<std::string>{R"({"heard":"hideCurrentApp"})"}));
}

TEST_F(ScriptBridgeTest, LoadNoticesPassThroughTheBridgeUntilItsReceiverIsCleared)
{
    auto bridge = ScriptBridge::bridgeForWebView(view);
    RecordingBridgeDelegate receiver;
    bridge->setWebViewDelegate(&receiver);
    server.answerWith(200, "<html><title>Apps</title></html>");
    view->loadURL(server.url() + "/apps.html");
    deliverAnswers();
    server.answerWith(404, "");
    view->loadURL(server.url() + "/gone.html");
    deliverAnswers();
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"finished", "failed"}));

    bridge->setWebViewDelegate(nullptr);
    view->loadURL(server.url() + "/again.html");
    deliverAnswers();
    EXPECT_EQ(receiver.events.size(), 2u);
}

TEST_F(ScriptBridgeTest, ABridgeThatGoesTakesItselfOffItsView)
{
    auto bridge = ScriptBridge::bridgeForWebView(view);
    EXPECT_EQ(view->getDelegate(), bridge.get());
    bridge.reset();
    EXPECT_EQ(view->getDelegate(), nullptr);
    // The view's late answer then reaches nothing that is gone (ASan would say so).
    view->loadURL(server.url() + "/late.html");
    deliverAnswers();
}

} // namespace
} // namespace quorvane::scriptbridge
