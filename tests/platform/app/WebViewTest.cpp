// The in-game web page against a loopback page: what it shows, what its
// delegate hears, and that an answer arriving after removal reaches nobody.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/app/OverlayAnimation.h"
#include "platform/app/OverlayButton.h"
#include "platform/app/OverlayWindow.h"
#include "platform/app/WebPageOpener.h"
#include "platform/app/WebView.h"
#include "platform/app/WebViewDelegate.h"
#include "platform/services/HttpClient.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"

namespace quorvane {
namespace {

// A bound a loopback answer never nears, even on a loaded machine.
constexpr double kAnswerWait = 30.0;

// Each notice is recorded with the loaded URL or the error text, so both order and count can be
// compared.
class RecordingWebViewDelegate : public WebViewDelegate {
public:
    void webViewDidFinishLoad(WebView& view) override { events.push_back("finished " + view.getURL()); }
    void webViewDidFailLoadWithError(WebView&, const std::string& error) override
    {
        events.push_back("failed " + error);
    }
    std::vector<std::string> events;
};

class WebViewTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        OverlayAnimation::resetForTesting();
        OverlayWindow::resetSharedInstanceForTesting();
        runScene();
        // Only the last argument, the address, is kept and nothing is launched, so the button test
        // can check what would have opened.
        WebPageOpener::getSharedInstance().setLauncher([this](const std::vector<std::string>& arguments) {
            opened.push_back(arguments.back());
            return true;
        });
    }
    void TearDown() override
    {
        WebPageOpener::getSharedInstance().setLauncher(nullptr);
        OverlayWindow::resetSharedInstanceForTesting();
        OverlayAnimation::resetForTesting();
        EngineTest::TearDown();
    }

    std::shared_ptr<WebView> shownView(const Rect& frame)
    {
        // The view fetches through the test's client, so waitUntilIdle covers its requests.
        auto view = WebView::create(frame, &client);
        view->setDelegate(&delegate);
        OverlayWindow::getSharedInstance().getRootView()->addSubview(view);
        return view;
    }

    // Lets the client's answers reach the main queue, then runs them.
    void deliverAnswers()
    {
        // A false from waitUntilIdle stops the test here instead of checking events that never
        // arrived.
        ASSERT_TRUE(client.waitUntilIdle(kAnswerWait));
        runDueJobs();
    }

    LoopbackServer server;
    HttpClient client;
    RecordingWebViewDelegate delegate;
    std::vector<std::string> opened;
};

TEST_F(WebViewTest, AnsweredPageFinishesAndShowsItsHostWhenItHasNoTitle)
{
    const Rect frame{100.0, 76.8, 924.0, 691.2};
    auto view = shownView(frame);
    const std::string url = server.url() + "/?token=abc&isAndroid=false";
    view->loadURL(url);
    EXPECT_EQ(view->getLoadState(), WebView::LoadState::Loading);
    EXPECT_TRUE(delegate.events.empty()) << "answers wait for the main queue";
    deliverAnswers();

    EXPECT_EQ(delegate.events, (std::vector<std::string>{"finished " + url}));
    EXPECT_EQ(view->getLoadState(), WebView::LoadState::Finished);
    EXPECT_EQ(view->getHeading(), "127.0.0.1");
    EXPECT_EQ(view->getFrame().origin, frame.origin);
    EXPECT_EQ(view->getFrame().size, frame.size);
    EXPECT_FALSE(view->getBackgroundColor()) << "the view itself is clear";
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    // The server saw the query exactly as given, so loadURL passed it through without re-encoding.
    EXPECT_EQ(received[0].query, "token=abc&isAndroid=false");
}

TEST_F(WebViewTest, ServerErrorsAndRefusedAddressesFail)
{
    struct Case {
        const char* name;
        int status;
        std::string url;
    };
    const std::vector<Case> cases = {
        {"a 500", 500, server.url() + "/"},
        {"a 404", 404, server.url() + "/missing"},
        {"not a web address", 200, "file:///etc/passwd"},
        {"a script address", 200, "javascript:alert(1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.events.clear();
        // Each case sets the status and then makes a fresh view. The file and javascript addresses
        // fail without a request, which is why the server counts two.
        server.answerWith(c.status);
        auto view = shownView(Rect{0.0, 0.0, 400.0, 300.0});
        view->loadURL(c.url);
        EXPECT_TRUE(delegate.events.empty()) << "a failure too waits for the main queue";
        deliverAnswers();
        ASSERT_EQ(delegate.events.size(), 1u);
        // rfind at position 0 checks that the single event starts with "failed ".
        EXPECT_EQ(delegate.events[0].rfind("failed ", 0), 0u) << delegate.events[0];
        EXPECT_EQ(view->getLoadState(), WebView::LoadState::Failed);
        view->removeFromSuperview();
    }
    // Only the two web addresses were fetched.
    EXPECT_EQ(server.received().size(), 2u);
}

TEST_F(WebViewTest, AnAnswerAfterRemovalReachesNobody)
{
    // Holding the answer for 120 seconds, well beyond kAnswerWait, ensures the view is removed
    // before any answer exists; releaseHeldAnswers then lets it through.
    server.holdAnswerFor(std::chrono::seconds(120));
    auto view = shownView(Rect{0.0, 0.0, 400.0, 300.0});
    view->loadURL(server.url() + "/");
    view->removeFromSuperview();
    server.releaseHeldAnswers();
    deliverAnswers();
    EXPECT_TRUE(delegate.events.empty());
    // The check only requires that the late answer did not mark the load finished.
    EXPECT_NE(view->getLoadState(), WebView::LoadState::Finished);
}

TEST_F(WebViewTest, AClearedDelegateHearsNothingAndANewLoadDropsTheOldAnswer)
{
    auto view = shownView(Rect{0.0, 0.0, 400.0, 300.0});
    view->loadURL(server.url() + "/first");
    // The second load starts before the first answer is delivered, so a single finished notice for
    // /second shows that the first answer was dropped.
    view->loadURL(server.url() + "/second");
    deliverAnswers();
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"finished " + server.url() + "/second"}));

    view->setDelegate(nullptr);
    view->loadURL(server.url() + "/third");
    deliverAnswers();
    // With the delegate cleared, the third load still finishes but adds no event.
    EXPECT_EQ(delegate.events.size(), 1u);
    EXPECT_EQ(view->getLoadState(), WebView::LoadState::Finished);
}

TEST_F(WebViewTest, TheButtonOpensTheAddressInTheBrowser)
{
    auto view = shownView(Rect{0.0, 0.0, 600.0, 400.0});
    const std::string url = server.url() + "/?a=1";
    view->loadURL(url);
    deliverAnswers();
    const auto& button = view->getOpenButton();
    ASSERT_FALSE(button->isHidden());
    // The button's bounds are converted with no target view, and both touch phases go to the
    // center of that rectangle.
    const Rect onScreen = button->convertRect(button->getBounds(), nullptr);
    auto& touches = director().getTouchDispatcher();
    touches.touchBegan(1, onScreen.getCenter());
    touches.touchEnded(1, onScreen.getCenter());
    // The launcher got the loaded address unchanged, query included.
    EXPECT_EQ(opened, (std::vector<std::string>{url}));
}

TEST_F(WebViewTest, TitlesAndHostsAreReadWithoutRunningThePage)
{
    struct TitleCase {
        const char* html;
        const char* title;
    };
    // Tags match in any case and may carry attributes, and whitespace inside the title is trimmed
    // and collapsed. Script is not run, and an unclosed title runs to the end.
    const std::vector<TitleCase> titles = {
        {"<html><head><title>Worksheets</title></head></html>", "Worksheets"},
        {"<TITLE lang=\"en\">\n  Fun   Maths\n</TITLE>", "Fun Maths"},
        {"<script>document.title='x'</script><p>no title</p>", ""},
        {"<title>Unclosed", "Unclosed"},
    };
    for (const auto& c : titles) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(WebView::titleOf(c.html), c.title);
    }
    // A 200-character title is cut to kMaxTitleCharacters.
    EXPECT_EQ(WebView::titleOf("<title>" + std::string(200, 'a') + "</title>").size(), WebView::kMaxTitleCharacters);

    struct HostCase {
        const char* url;
        const char* host;
    };
    // User info, port and fragment are dropped and case is kept; addresses that are not web
    // addresses give an empty host.
    const std::vector<HostCase> hosts = {
        {"http://printables.example.org/?token=1", "printables.example.org"},
        {"https://user@example.org:8443/path", "example.org"},
        {"http://127.0.0.1:5000", "127.0.0.1"},
        {"HTTP://Example.org#top", "Example.org"},
        {"mailto:someone@example.org", ""},
        {"file:///etc/passwd", ""},
    };
    for (const auto& c : hosts) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(WebView::hostOf(c.url), c.host);
    }
}

} // namespace
} // namespace quorvane
