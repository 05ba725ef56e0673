// The printables, support and contact pages, driven by touches on the
// manual clock, with a browser that records what it is asked to open and a
// loopback fake of the printables service.
#include "OutwardPagesTest.h"

#include <fstream>
#include <optional>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/services/ParentalGate.h"
#include "data/util/DeviceRegionUtil.h"
#include "parents/ContactUsParentView.h"
#include "parents/FeedbackParentView.h"
#include "parents/PrintablesLayer.h"
#include "parents/SocialView.h"
#include "parents/SubscribeMe.h"
#include "platform/app/OverlayLinkLabel.h"
#include "platform/app/ShareAction.h"
#include "platform/app/SocialComposer.h"
#include "platform/app/WebView.h"
#include "platform/engine/Label.h"
#include "platform/engine/RenderBackend.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/services/HttpClient.h"
#include "shell/screens/QuorvaneActLayerBase.h"
#include "shell/widgets/IconWithText.h"
#include "support/LoopbackServer.h"

// A namespace of its own: the unity build joins this file with the others.
namespace quorvane::outwardpages {
namespace {

// A bound a loopback answer never nears, even on a loaded machine.
constexpr double kAnswerWait = 30.0;
// The area handed to each page; with the 768-high window the web view's origin is expected at 768
// - 691.2 = 76.8.
const Size kPageArea{1024.0, 691.2};

// Decodes each %XX as one byte, so "a%20b" gives "a b"; a '+' stays a '+', and a '%' with fewer
// than two characters after it is copied as it is.
std::string percentDecoded(const std::string& text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// The query's parameters in order, each value decoded.
std::vector<std::pair<std::string, std::string>> parameters(const std::string& url)
{
    // The query is split on '&' before values are decoded, so an encoded %26 stays inside its
    // value; names are not decoded. For "x?a=1&b=2" the pieces give {a,1} and {b,2}; a pair
    // without '=' gets the whole pair as both name and value, since npos + 1 wraps to zero.
    std::vector<std::pair<std::string, std::string>> found;
    const auto query = url.find('?');
    if (query == std::string::npos) {
        return found;
    }
    std::size_t start = query + 1;
    // The bound is <= so the piece after the last '&' is read; a URL ending in '?' or '&' adds one
    // empty pair.
    while (start <= url.size()) {
        auto end = url.find('&', start);
        if (end == std::string::npos) {
            end = url.size();
        }
        const std::string pair = url.substr(start, end - start);
        const auto equals = pair.find('=');
        found.emplace_back(pair.substr(0, equals), percentDecoded(pair.substr(equals + 1)));
        start = end + 1;
    }
    return found;
}

// Only WebViews directly under the overlay root view are found.
std::vector<std::shared_ptr<WebView>> webViews()
{
    std::vector<std::shared_ptr<WebView>> found;
    for (const auto& view : OverlayWindow::getSharedInstance().getRootView()->getSubviews()) {
        if (auto web = std::dynamic_pointer_cast<WebView>(view)) {
            found.push_back(web);
        }
    }
    return found;
}

// Always reports itself available; present records one line of service type, title, body and URL
// and keeps the completion, so the test decides when and how the composer ends by calling pending.
// A second present replaces the kept completion.
class FakeComposer : public SocialComposer {
public:
    bool isAvailableForServiceType(const std::string&) const override { return true; }
    void present(const std::string& serviceType, const Post& post, Completion completion) override
    {
        presented.push_back(serviceType + " | " + post.title + " | " + post.body + " | " + post.url);
        pending = std::move(completion);
    }
    std::vector<std::string> presented;
    Completion pending;
};

using PrintablesLayerTest = OutwardPagesTest;

TEST_F(PrintablesLayerTest, TheAddressIsWrittenAsItIsWithTheDeploymentsHost)
{
    // The address carries the built-in host until this test writes a deployment file; naming
    // printablesHost then changes the host only, leaving the query as it was.
    EXPECT_EQ(PrintablesLayer::pageAddress(),
              "http://printables.quorvane.example/?token=9F1D7E03-6B2A-4C95-A1E8-07D3F6B2C41E"
              "&customerType=quorvane-app&isAndroid=false");
    std::ofstream(documentsDirectory() / DeploymentSettings::kDataFolderFile)
        << nlohmann::json{{"queueEndpoint", "http://127.0.0.1:1"},
                          {"queueAccount", "1"},
                          {"groupingId", "1"},
                          {"supportAddress", "help@example.org"},
                          {"unsubscribeListId", "l"},
                          {"printablesHost", "127.0.0.1:8080"}}
               .dump();
    // The test expects the file to take effect only after this reset.
    DeploymentSettings::resetForTesting();
    EXPECT_EQ(PrintablesLayer::pageAddress(),
              "http://127.0.0.1:8080/?token=9F1D7E03-6B2A-4C95-A1E8-07D3F6B2C41E"
              "&customerType=quorvane-app&isAndroid=false");
    // A host with a path, a query, a port holding a letter, or no text at all makes parse return
    // no settings.
    for (const char* refused : {"x.org/evil", "x.org?a", "x.org:80a", ""}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(DeploymentSettings::parse(nlohmann::json{{"queueEndpoint", "http://q"},
                                                              {"queueAccount", "1"},
                                                              {"groupingId", "1"},
                                                              {"supportAddress", "a"},
                                                              {"unsubscribeListId", "l"},
                                                              {"printablesHost", refused}}
                                                   .dump())
                         .settings);
    }
}

// The service's token and customer type are the deployment's when it names
// them; a value the address could not hold as it is leaves the file unused.
TEST_F(PrintablesLayerTest, TheTokenAndCustomerTypeAreTheDeploymentsWhenItNamesThem)
{
    // A token of letters, digits, '-', '_', '.' and '~' goes into the address unchanged.
    nlohmann::json file{
        {"queueEndpoint", "http://127.0.0.1:1"}, {"queueAccount", "1"},      {"groupingId", "1"},
        {"supportAddress", "help@example.org"},  {"unsubscribeListId", "l"}, {"printablesToken", "Tk-42_a.b~c"},
        {"printablesCustomerType", "school"}};
    std::ofstream(documentsDirectory() / DeploymentSettings::kDataFolderFile) << file.dump();
    DeploymentSettings::resetForTesting();
    EXPECT_EQ(PrintablesLayer::pageAddress(),
              "http://printables.quorvane.example/?token=Tk-42_a.b~c&customerType=school&isAndroid=false");
    // '&', a space, '#' and '%' in a value, an empty value, a number, and an app id that is not a
    // non-empty string of digits each refuse the whole file.
    const struct {
        const char* key;
        nlohmann::json value;
    } refused[] = {
        {"printablesToken", "a&b"},
        {"printablesToken", "a b"},
        {"printablesToken", ""},
        {"printablesToken", 42},
        {"printablesCustomerType", "x#"},
        {"printablesCustomerType", "%41"},
        {"facebookAppId", "12a"},
        {"facebookAppId", 12},
        {"facebookAppId", ""},
    };
    for (const auto& entry : refused) {
        SCOPED_TRACE(std::string(entry.key) + " " + entry.value.dump());
        // Each case copies the accepted file and changes one key, so the refusal is that key's
        // alone and the error must name it.
        nlohmann::json bad = file;
        bad[entry.key] = entry.value;
        const auto loaded = DeploymentSettings::parse(bad.dump());
        EXPECT_FALSE(loaded.settings);
        EXPECT_NE(loaded.error.find(entry.key), std::string::npos) << loaded.error;
    }
}

TEST_F(PrintablesLayerTest, OfflineTheParentSeesOneAlertAndNoPage)
{
    // Reachability is not set before the page is shown here, so showing it gives the offline alert
    // instead of a web view.
    auto page = PrintablesLayer::create(kPageArea);
    show(page);
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"No Internet Connectivity"}));
    const auto alert = shown<AlertView>().front();
    EXPECT_EQ(alert->getMessage(), "Connect to internet to see the latest printables");
    EXPECT_EQ(alert->getNumberOfButtons(), 1);
    EXPECT_EQ(alert->getButtonTitleAtIndex(0), "Ok");
    EXPECT_EQ(page->getWebView(), nullptr);
    EXPECT_TRUE(webViews().empty());
    // Showing logs one event and one stage even without a page.
    EXPECT_EQ(PageSettings::events, (std::vector<std::string>{"Parent_Printables_Unknown"}));
    EXPECT_EQ(PageSettings::stages, (std::vector<std::string>{"Printables"}));

    // The network coming back loads nothing until the page enters again.
    dismissAlerts();
    // Reachability returning after the page entered is not watched: a second of steps opens no web
    // view.
    EventTracker::defaultTracker().setIsReachable(true);
    step(1.0);
    EXPECT_TRUE(webViews().empty());
}

TEST_F(PrintablesLayerTest, OnlineThePageCoversThePageAreaAndGoesWithTheLayer)
{
    LoopbackServer server;
    std::ofstream(documentsDirectory() / DeploymentSettings::kDataFolderFile)
        << nlohmann::json{{"queueEndpoint", server.url()},
                          {"queueAccount", "1"},
                          {"groupingId", "1"},
                          {"supportAddress", "help@example.org"},
                          {"unsubscribeListId", "l"},
                          {"printablesHost", server.url().substr(7)}}
               .dump();
    DeploymentSettings::resetForTesting();
    // Reachability is set before creation, so the page loads as soon as it is shown.
    EventTracker::defaultTracker().setIsReachable(true);
    auto page = PrintablesLayer::create(kPageArea);
    show(page);
    EXPECT_TRUE(alertTitles().empty());
    ASSERT_EQ(webViews().size(), 1u);
    const auto web = webViews().front();
    EXPECT_EQ(web, page->getWebView());
    // Under the tab strip, over the page background exactly.
    EXPECT_DOUBLE_EQ(web->getFrame().origin.x, 0.0);
    EXPECT_NEAR(web->getFrame().origin.y, 768.0 - kPageArea.height, 1e-9);
    EXPECT_DOUBLE_EQ(web->getFrame().size.width, kPageArea.width);
    EXPECT_DOUBLE_EQ(web->getFrame().size.height, kPageArea.height);

    // Waiting until the client is idle, then running the due jobs, lets the answer reach the web
    // view before its load state is read.
    ASSERT_TRUE(HttpClient::sharedClient().waitUntilIdle(kAnswerWait));
    runDueJobs();
    EXPECT_EQ(web->getLoadState(), WebView::LoadState::Finished);
    const auto received = server.received();
    // Exactly one request: the page is loaded once, at the root path, with the token, customer
    // type and platform flag.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, "/");
    EXPECT_EQ(received[0].query,
              "token=9F1D7E03-6B2A-4C95-A1E8-07D3F6B2C41E&customerType=quorvane-app&isAndroid=false");

    // Another tab, or leaving the area, takes the page off at once.
    director().runWithScene(SceneNode::create());
    step(0.05);
    EXPECT_TRUE(webViews().empty());
    EXPECT_EQ(page->getWebView(), nullptr);
}

using FeedbackParentViewTest = OutwardPagesTest;

TEST_F(FeedbackParentViewTest, CopyPutsTheDeviceTextOnTheClipboardAndSaysSoForTwoSeconds)
{
    auto page = FeedbackParentView::create(kPageArea);
    show(page);
    // The title ends with the built-in support address when no deployment names another.
    const std::string title = page->getTitleLabel()->getString();
    EXPECT_EQ(title.substr(title.size() - std::string(FeedbackParentView::kSupportEmail).size()),
              FeedbackParentView::kSupportEmail);
    EXPECT_EQ(PageSettings::events, (std::vector<std::string>{"Parent_Feedback_Unknown"}));

    auto copy = button(*page, FeedbackParentView::kCopyCaption);
    ASSERT_NE(copy, nullptr);
    press(*copy);
    step(0.05);
    // The copied text is read back from the general pasteboard as plain text and must equal the
    // device info, which holds the OS version line.
    const auto clipboard = Pasteboard::generalPasteboard()->dataForPasteboardType(ShareAction::kPlainTextType);
    ASSERT_TRUE(clipboard);
    EXPECT_EQ(*clipboard, util::copyDeviceInfo());
    EXPECT_NE(clipboard->find("OS Version: "), std::string::npos);
    const auto notices = shown<ProgressHUD>();
    ASSERT_EQ(notices.size(), 1u) << "one tap, one notice";
    EXPECT_EQ(notices[0]->getLabelText(), "Device info copied");
    EXPECT_DOUBLE_EQ(notices[0]->getMargin(), 10.0);
    EXPECT_DOUBLE_EQ(notices[0]->getYOffset(), 150.0);
    // Copying opens nothing.
    EXPECT_TRUE(opened.empty());
    // The notice lasts two seconds: still up at 0.05 + 1.8 = 1.85 s after the tap, gone at 2.05 s
    // and no longer listed.
    step(1.8);
    EXPECT_TRUE(notices[0]->isShowing());
    step(0.2);
    EXPECT_FALSE(notices[0]->isShowing());
    EXPECT_TRUE(shown<ProgressHUD>().empty());
}

// Each caption stands on its picture's face: the copy button's monster is
// round, its face under three quarters of the picture's width, and "Copy
// device info" on one line reached past it. Wrapped, it keeps its size.
TEST_F(FeedbackParentViewTest, EachCaptionFitsOnItsPicturesFaceAtItsOwnSize)
{
    // A caption at most 73% of its icon's width with an X scale of exactly 1 fits without having
    // been shrunk.
    constexpr double kFaceShare = 0.73;
    auto page = FeedbackParentView::create(kPageArea);
    show(page);
    for (const char* caption : {FeedbackParentView::kCopyCaption, FeedbackParentView::kWriteCaption}) {
        SCOPED_TRACE(caption);
        auto widget = button(*page, caption);
        ASSERT_NE(widget, nullptr);
        const auto& label = widget->getLabel();
        const auto& icon = widget->getIconSprite();
        ASSERT_TRUE(label && icon);
        EXPECT_LE(label->getBoundingBox().size.width, kFaceShare * icon->getBoundingBox().size.width);
        EXPECT_DOUBLE_EQ(label->getScaleX(), 1.0);
    }
}

// A back end that draws nothing and whose clipboard takes text or not, as
// a window system's may refuse it.
class ClipboardBackend : public RenderBackend {
public:
    // Drawing, offscreen work and capture do nothing at a fixed 1024 by 768 output, so only the
    // clipboard behaviour differs between cases.
    explicit ClipboardBackend(bool takesText) : takes(takesText) {}
    Size getOutputSize() const override { return Size{1024, 768}; }
    void beginFrame(const Color&) override {}
    void endFrame() override {}
    void drawTriangles(const Texture2D*, const std::vector<RenderVertex>&, const std::vector<int>&, BlendMode) override
    {}
    void setClipRect(const std::optional<Rect>&) override {}
    bool beginOffscreen(int, int, const Color&) override { return false; }
    std::optional<Image> endOffscreen() override { return std::nullopt; }
    std::optional<Image> captureFrame() override { return std::nullopt; }
    bool pollEvents(Director&) override { return true; }
    void setTextInputActive(bool) override {}
    // When takes is false the text never reaches the base class, so getClipboardText later has
    // nothing.
    bool setClipboardText(const std::string& text) override { return takes && RenderBackend::setClipboardText(text); }

private:
    bool takes;
};

// "Copy device info" says copied only when the window's clipboard, the one
// a parent pastes from, took the text; the pasteboard file is not enough.
TEST_F(FeedbackParentViewTest, CopySaysCopiedOnlyWhenTheWindowsClipboardTookTheText)
{
    struct Case {
        bool takes;
        const char* notice;
    };
    for (const Case& c : {Case{true, "Device info copied"}, Case{false, "Device info could not be copied"}}) {
        SCOPED_TRACE(c.notice);
        auto backend = std::make_shared<ClipboardBackend>(c.takes);
        // Each case installs a fresh back end before the page exists, so the copy goes through it.
        director().setBackend(backend);
        auto page = FeedbackParentView::create(kPageArea);
        show(page);
        press(*button(*page, FeedbackParentView::kCopyCaption));
        step(0.05);
        // A refused clipboard keeps no text at all.
        EXPECT_EQ(backend->getClipboardText(), c.takes ? std::optional(util::copyDeviceInfo()) : std::nullopt);
        const auto notices = shown<ProgressHUD>();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0]->getLabelText(), c.notice);
        // Stepping past the two-second notice clears it, so the next case again sees exactly one.
        step(2.1);
    }
}

TEST_F(FeedbackParentViewTest, WriteToUsOpensOneDraftWhoseBodyKeepsEveryCharacter)
{
    // The body must be this prompt and gap followed by the device text byte for byte.
    const std::string prompt = std::string(FeedbackParentView::kMailBodyPrompt) + FeedbackParentView::kMailBodyGap;
    struct Case {
        const char* name;
        std::string device;
    };
    // Each device text holds characters a mailto query would misread if left raw: '&', '=', '+',
    // '?', '#', '%', spaces, line feeds and the UTF-8 bytes of an accented letter.
    const std::vector<Case> cases = {
        {"separators", "AppName: Q&A = 1+1? \nVersion: 2.0 \n"},
        {"accents and line feeds", "Model:Caf\xC3\xA9 Tablet\nOS: Linux\n"},
        {"a fragment sign and a percent sign", "Build: #42 at 100%\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string url = FeedbackParentView::writeToUsURL(c.device);
        EXPECT_EQ(url.rfind("mailto:support@quorvane.example?subject=&body=", 0), 0u) << url;
        EXPECT_TRUE(WebPageOpener::canOpenURL(url)) << url;
        const auto fields = parameters(url);
        // Exactly two parameters: any raw '&' in the body would split it into more.
        ASSERT_EQ(fields.size(), 2u) << url;
        EXPECT_EQ(fields[0], (std::pair<std::string, std::string>{"subject", ""}));
        EXPECT_EQ(fields[1], (std::pair<std::string, std::string>{"body", prompt + c.device}));
    }

    auto page = FeedbackParentView::create(kPageArea);
    show(page);
    auto write = button(*page, FeedbackParentView::kWriteCaption);
    ASSERT_NE(write, nullptr);
    press(*write);
    // Pressing the button opens one draft built from the current device info.
    EXPECT_EQ(opened, (std::vector<std::string>{FeedbackParentView::writeToUsURL(util::copyDeviceInfo())}));
}

TEST_F(FeedbackParentViewTest, ThePageAndTheDraftNameTheDeploymentsSupportAddress)
{
    // A deployment that names supportAddress replaces the built-in address both in the title and
    // as the draft's recipient.
    std::ofstream(documentsDirectory() / DeploymentSettings::kDataFolderFile) << nlohmann::json{
        {"queueEndpoint", "http://127.0.0.1:1"},
        {"queueAccount", "1"},
        {"groupingId", "1"},
        {"supportAddress", "help@example.org"},
        {"unsubscribeListId", "l"}}.dump();
    DeploymentSettings::resetForTesting();
    auto page = FeedbackParentView::create(kPageArea);
    show(page);
    const std::string title = page->getTitleLabel()->getString();
    EXPECT_EQ(title.substr(title.size() - std::string("help@example.org").size()), "help@example.org");
    EXPECT_EQ(title.find(FeedbackParentView::kSupportEmail), std::string::npos);
    auto write = button(*page, FeedbackParentView::kWriteCaption);
    ASSERT_NE(write, nullptr);
    press(*write);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("mailto:help@example.org?subject=&body=", 0), 0u) << opened[0];
}

using SocialViewTest = OutwardPagesTest;

// The share group's buttons in their order: e-mail, Facebook, Twitter.
std::vector<std::shared_ptr<IconWithText>> shareButtons(const Node& group)
{
    // Keeps the group's IconWithText children in child order and skips any other kind.
    std::vector<std::shared_ptr<IconWithText>> buttons;
    for (const auto& child : group.getChildren()) {
        if (auto button = std::dynamic_pointer_cast<IconWithText>(child)) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

TEST_F(SocialViewTest, ShareAddressesEncodeEachValueOnceInThePagesOrder)
{
    // The settings' share texts are parsed first; both must read for the cases below to mean
    // anything.
    const auto facebook = SocialShareInfo::fromJSONString(PageSettings::facebookJson);
    const auto twitter = SocialShareInfo::fromJSONString(PageSettings::twitterJson);
    ASSERT_TRUE(facebook && twitter);
    struct Case {
        const char* name;
        std::string url;
        std::string start;
        std::vector<std::pair<std::string, std::string>> fields;
    };
    // Values must decode once to the plain text and stay in the page's order; a value encoded
    // twice would still show %XX after decoding. An empty SocialShareInfo still yields all four
    // keys, each empty.
    const std::vector<Case> cases = {
        {"first network",
         SocialView::facebookShareURL(*facebook, "100000000000000"),
         "https://www.facebook.com/dialog/feed?",
         {{"app_id", "100000000000000"},
          {"display", "popup"},
          {"link", "https://apps.example.org/q?id=7&ref=share"},
          {"picture", "https://images.example.org/share.png"},
          {"description", "Maths & monsters"},
          {"caption", "Quorvane"},
          {"redirect_uri", "https://www.example.org/shared"}}},
        {"second network",
         SocialView::twitterShareURL(*twitter),
         "https://twitter.com/intent/tweet?",
         {{"text", "1+1=2? Try it!"},
          {"url", "https://apps.example.org/q?id=7&ref=share"},
          {"hashtags", "maths,kids"},
          {"via", "quorvane"}}},
        {"missing values are empty",
         SocialView::twitterShareURL(SocialShareInfo{}),
         "https://twitter.com/intent/tweet?",
         {{"text", ""}, {"url", ""}, {"hashtags", ""}, {"via", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.url.rfind(c.start, 0), 0u) << c.url;
        EXPECT_EQ(parameters(c.url), c.fields) << c.url;
        EXPECT_TRUE(WebPageOpener::canOpenURL(c.url)) << c.url;
    }
    // Spelled out once: a link's own query stays inside its parameter.
    EXPECT_EQ(SocialView::twitterShareURL(*twitter),
              "https://twitter.com/intent/tweet?text=1%2B1%3D2%3F%20Try%20it%21&url=https%3A%2F%2Fapps.example.org%2Fq"
              "%3Fid%3D7%26ref%3Dshare&hashtags=maths%2Ckids&via=quorvane");
}

TEST_F(SocialViewTest, WithoutAComposerTheButtonsOpenTheSharePagesAndTheMailLink)
{
    // No composer is installed here, so each button opens an address rather than a dialog.
    auto group = SocialView::create(Point{819.2, 256.0});
    show(group);
    const auto buttons = shareButtons(*group);
    ASSERT_EQ(buttons.size(), 3u);
    for (const auto& button : buttons) {
        press(*button);
    }
    // Pressing all three in order opens three addresses and logs one event per button in the same
    // order.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "mailto:?subject=A%20game&body=Try%20it.%0A%0Ahttps://apps.example.org/q?id=7");
    // The Facebook address carries the app id from the server settings when no deployment names
    // one.
    EXPECT_EQ(opened[1],
              SocialView::facebookShareURL(*SocialShareInfo::fromJSONString(PageSettings::facebookJson),
                                           ServerSettings::sharedInstance().getShareByFBAppID()));
    EXPECT_EQ(opened[2], SocialView::twitterShareURL(*SocialShareInfo::fromJSONString(PageSettings::twitterJson)));
    EXPECT_EQ(PageSettings::events,
              (std::vector<std::string>{"Parent_ContactUsEmail_Unknown", "Parent_ContactUsFaceBook_Unknown",
                                        "Parent_ContactUsTwitter_Unknown"}));
}

// A deployment that names the Facebook app id shares under it.
TEST_F(SocialViewTest, TheFacebookSharePageCarriesTheDeploymentsAppId)
{
    std::ofstream(documentsDirectory() / DeploymentSettings::kDataFolderFile)
        << nlohmann::json{{"queueEndpoint", "http://127.0.0.1:1"},
                          {"queueAccount", "1"},
                          {"groupingId", "1"},
                          {"supportAddress", "help@example.org"},
                          {"unsubscribeListId", "l"},
                          {"facebookAppId", "987654321"}}
               .dump();
    DeploymentSettings::resetForTesting();
    auto group = SocialView::create(Point{819.2, 256.0});
    show(group);
    const auto buttons = shareButtons(*group);
    ASSERT_EQ(buttons.size(), 3u);
    press(*buttons[1]); // e-mail, Facebook, Twitter
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0],
              SocialView::facebookShareURL(*SocialShareInfo::fromJSONString(PageSettings::facebookJson), "987654321"));
    // The app id is followed by '&', so the whole id and nothing more went in.
    EXPECT_NE(opened[0].find("app_id=987654321&"), std::string::npos) << opened[0];
}

TEST_F(SocialViewTest, AnAvailableComposerIsShownAndItsEndingIsLogged)
{
    auto composer = std::make_shared<FakeComposer>();
    // With the composer installed, sharing presents it instead of opening a page.
    SocialComposer::slot.install(composer);
    auto group = SocialView::create(Point{819.2, 256.0});
    show(group);
    const auto facebook = *SocialShareInfo::fromJSONString(PageSettings::facebookJson);
    const auto twitter = *SocialShareInfo::fromJSONString(PageSettings::twitterJson);
    struct Case {
        const char* name;
        // info refers to facebook and twitter above, which outlive the cases.
        const SocialShareInfo& info;
        SocialComposer::Result result;
        const char* event;
    };
    const std::vector<Case> cases = {
        {"first network cancelled", facebook, SocialComposer::Result::Cancelled,
         "Parent_ContactUsFaceBookCanceled_Unknown"},
        {"first network shared", facebook, SocialComposer::Result::Done, "Parent_ContactUsFaceBookShared_Unknown"},
        {"second network shared", twitter, SocialComposer::Result::Done, "Parent_ContactUsTwitterShared_Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageSettings::events.clear();
        composer->presented.clear();
        // canShowSocialDialog must present the composer at once and report that it did.
        ASSERT_TRUE(group->canShowSocialDialog(c.info));
        ASSERT_EQ(composer->presented.size(), 1u);
        EXPECT_EQ(composer->presented[0],
                  *c.info.serviceType + " | " + c.info.title.value_or("") + " | " + *c.info.body + " | " + *c.info.url);
        EXPECT_TRUE(PageSettings::events.empty()) << "logged only when the composer ends";
        // Calling the kept completion ends the composer; Cancelled and Done log different events.
        composer->pending(c.result);
        EXPECT_EQ(PageSettings::events, (std::vector<std::string>{c.event}));
    }
    EXPECT_TRUE(opened.empty()) << "no web page while the composer is there";
    // The slot is emptied so later tests run without this composer.
    SocialComposer::slot.install(nullptr);
}

TEST_F(SocialViewTest, ARemoteShareTextThatCannotBeReadFallsBackToTheBuiltInOne)
{
    PageSettings::facebookJson = "{not json";
    // The shared instance is built while the Facebook text is unreadable, so a fallback can only
    // come through the factory installed next.
    ServerSettings::sharedInstance();
    // A fresh settings object holds the built-in texts.
    ServerSettingsFactory::slot.install([] {
        PageSettings::facebookJson = R"({"body":"Built in","url":"https://apps.example.org/q"})";
        return std::make_unique<PageSettings>();
    });
    // facebookShareInfo is expected to use the factory's fresh object when the shared text fails
    // to parse.
    const auto info = SocialView::facebookShareInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->body, "Built in");
}

using ContactUsParentViewTest = OutwardPagesTest;

TEST_F(ContactUsParentViewTest, ThePageHoldsItsPartsAndTakesItsLinkAlongWhenItGoes)
{
    // The page sits in an act layer host, whose interaction flag shows whether a gate took the
    // touches.
    auto host = std::make_shared<QuorvaneActLayerBase>();
    auto page = ContactUsParentView::create(kPageArea);
    host->addChild(page);
    show(host);
    EXPECT_NE(std::dynamic_pointer_cast<SubscribeMe>(page->getChildByTag(ContactUsParentView::kSubscribeMeTag)),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<SocialView>(page->getChildByTag(ContactUsParentView::kSocialViewTag)), nullptr);
    auto rate = std::dynamic_pointer_cast<IconWithText>(page->getChildByTag(ContactUsParentView::kRateUsTag));
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->getString(), "Rate Us!");
    // The privacy link is a view on the overlay root, found by tag, and must be the same object
    // the page holds.
    auto* link = OverlayWindow::getSharedInstance().getRootView()->viewWithTag(ContactUsParentView::kPrivacyPolicyTag);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link, page->getPrivacyPolicyLabel().get());
    EXPECT_EQ(PageSettings::stages, (std::vector<std::string>{"ContactUs"}));

    // "Rate Us!" goes to the store without a second gate: the page is
    // already behind one. A gate would come onto the scene and take the
    // page's touches until it was answered.
    PageSettings::events.clear();
    // Interaction is switched on first so that a gate turning it off would be seen.
    host->setUserInteractionEnabled(true);
    press(*rate);
    EXPECT_EQ(PageSettings::events, (std::vector<std::string>{"Setup_RateUsContactUsClicked"}));
    step(0.5);
    for (const auto& child : director().getRunningScene()->getChildren()) {
        EXPECT_EQ(dynamic_cast<ParentalGate*>(child.get()), nullptr) << "a second gate";
    }
    EXPECT_TRUE(host->isUserInteractionEnabled());
    // The privacy handler is called directly and opens the policy address once.
    page->onPrivacyPolicyButtonClicked();
    EXPECT_EQ(opened, (std::vector<std::string>{"http://www.quorvane.example/privacy-policy"}));

    // Leaving the scene must take the link and every other overlay subview off the root view.
    director().runWithScene(SceneNode::create());
    step(0.05);
    EXPECT_EQ(OverlayWindow::getSharedInstance().getRootView()->viewWithTag(ContactUsParentView::kPrivacyPolicyTag),
              nullptr);
    EXPECT_TRUE(OverlayWindow::getSharedInstance().getRootView()->getSubviews().empty())
        << "the subscription control's views go too";
}

} // namespace
} // namespace quorvane::outwardpages
