/*
 * Shows a fetched page as a framed panel of heading, address and load status with an "Open in
 * browser" button; nothing a page holds is run. loadURL checks the address with
 * WebPageOpener::canOpenURL and hostOf, then fetches through the HTTP client; every answer comes
 * back through answered, which drops it unless its load number is still current. stopLoading
 * raises that number, and it runs before each load and in cleanup. showStatus rewrites the three
 * texts and the button's visibility from url, pageTitle and state, and layoutSubviews places
 * everything by shares of the frame.
 */
#include "platform/app/WebView.h"

#include <algorithm>
#include <cctype>

#include <spdlog/spdlog.h>

#include "platform/app/OverlayButton.h"
#include "platform/app/OverlayControlHost.h"
#include "platform/app/TextView.h"
#include "platform/app/WebPageOpener.h"
#include "platform/app/WebViewDelegate.h"
#include "platform/app/WidgetStyle.h"
#include "platform/foundation/MainQueue.h"
#include "platform/services/HttpClient.h"

namespace quorvane {

namespace {

// Panel geometry as shares of the view's frame.
constexpr double kInsetShare = 0.04;
// Texts stack from 8% of the panel's height: heading 22%, address 16%, status 12%, ending at 58%;
// the button is 14% high with its bottom at 90%, so it spans 76% to 90%.
constexpr double kHeadingTopShare = 0.08;
constexpr double kHeadingHeightShare = 0.22;
constexpr double kAddressHeightShare = 0.16;
constexpr double kStatusHeightShare = 0.12;
constexpr double kButtonWidthShare = 0.4;
constexpr double kButtonHeightShare = 0.14;
constexpr double kButtonBottomShare = 0.1;
constexpr double kTextSideShare = 0.06;
constexpr double kPanelCornerRadius = 18.0;
constexpr double kPanelBorderWidth = 4.0;
constexpr double kButtonCornerRadius = 14.0;
// Font sizes on a 768-point-high view.
constexpr double kHeadingFontSize = 34.0;
constexpr double kAddressFontSize = 18.0;
constexpr double kStatusFontSize = 22.0;
constexpr double kButtonFontSize = 26.0;

constexpr Color kPanelColor = Color::fromBytes(255, 250, 235);
constexpr Color kBorderColor = Color::fromBytes(60, 90, 170);
constexpr Color kHeadingColor = Color::fromBytes(40, 40, 70);
constexpr Color kAddressColor = Color::fromBytes(70, 90, 140);
constexpr Color kButtonColor = Color::fromBytes(60, 150, 80);

// Lowers byte by byte, so the result keeps the input's length and positions found in it hold for
// the original; titleOf relies on this.
std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return text;
}

// Made at zero size; the font is scaled by the view scale, and layoutSubviews sets the frame.
std::shared_ptr<TextView> makeText(double fontSize, const Color& color)
{
    auto text = TextView::create(Size{});
    text->setFont(WidgetStyle::kBoldFont, fontSize * WidgetStyle::viewScale());
    text->setTextColor(color);
    text->setTextAlignment(TextAlignment::Center);
    return text;
}

// Wraps a text in a host that takes no touches itself.
std::shared_ptr<OverlayControlHost> hostedText(const std::shared_ptr<TextView>& text)
{
    auto host = OverlayControlHost::create(text, Rect{});
    host->setUserInteractionEnabled(false);
    return host;
}

} // namespace

// buildPanel must come before setFrame, since layoutSubviews uses panel, texts and button;
// layoutIfNeeded has them placed before the view is returned.
std::shared_ptr<WebView> WebView::create(const Rect& frame, HttpClient* client)
{
    auto view = std::make_shared<WebView>();
    view->httpClient = client;
    view->buildPanel();
    view->setFrame(frame);
    view->layoutIfNeeded();
    return view;
}

WebView::WebView()
{
    setBackgroundColor(std::nullopt);
}

WebView::~WebView() = default;

void WebView::buildPanel()
{
    panel = OverlayView::create();
    panel->setBackgroundColor(kPanelColor);
    panel->setCornerRadius(kPanelCornerRadius);
    panel->setBorderWidth(kPanelBorderWidth);
    panel->setBorderColor(kBorderColor);
    addSubview(panel);

    heading = makeText(kHeadingFontSize, kHeadingColor);
    address = makeText(kAddressFontSize, kAddressColor);
    status = makeText(kStatusFontSize, kHeadingColor);
    // Each host becomes the text's parent, which is how layoutSubviews reaches it through
    // getParent.
    for (const auto& text : {heading, address, status}) {
        panel->addSubview(hostedText(text));
    }

    openButton = OverlayButton::create();
    openButton->setBackgroundColor(kButtonColor);
    openButton->setCornerRadius(kButtonCornerRadius);
    // Weak, so the button's action, held inside the view's own tree, does not keep the view alive.
    const std::weak_ptr<WebView> weak = weakAs<WebView>();
    openButton->setAction([weak](OverlayButton&) {
        if (auto self = weak.lock()) {
            self->openInBrowser();
        }
    });
    openLabel = makeText(kButtonFontSize, Color::white());
    openLabel->setText(kOpenInBrowserText);
    openButton->addSubview(hostedText(openLabel));
    panel->addSubview(openButton);
    // With no address yet, the heading is empty and the button hidden.
    showStatus();
}

// The inset is 4% of the smaller side: a 1024x768 frame gets 30.72 on each side and a
// 962.56x706.56 panel.
void WebView::layoutSubviews()
{
    const Size size = getFrame().size;
    const double inset = std::min(size.width, size.height) * kInsetShare;
    const Size inner{std::max(0.0, size.width - 2.0 * inset), std::max(0.0, size.height - 2.0 * inset)};
    panel->setFrame(Rect{inset, inset, inner.width, inner.height});

    const double side = inner.width * kTextSideShare;
    const double textWidth = std::max(0.0, inner.width - 2.0 * side);
    double y = inner.height * kHeadingTopShare;
    const auto place = [&](const std::shared_ptr<TextView>& text, double heightShare) {
        const Rect frame{side, y, textWidth, inner.height * heightShare};
        // Assumes each text's parent is the host added in buildPanel.
        static_cast<OverlayView*>(text->getParent())->setFrame(frame);
        y += frame.size.height;
    };
    place(heading, kHeadingHeightShare);
    place(address, kAddressHeightShare);
    place(status, kStatusHeightShare);

    const Size button{inner.width * kButtonWidthShare, inner.height * kButtonHeightShare};
    openButton->setFrame(Rect{(inner.width - button.width) / 2.0,
                              inner.height * (1.0 - kButtonBottomShare) - button.height, button.width, button.height});
    // The label is at most twice the button font's size and centred vertically in the button.
    const double labelHeight = std::min(button.height, kButtonFontSize * 2.0);
    static_cast<OverlayView*>(openLabel->getParent())
        ->setFrame(Rect{0.0, (button.height - labelHeight) / 2.0, button.width, labelHeight});
}

void WebView::loadURL(const std::string& value)
{
    // Raising the load number first drops any answer still coming for an earlier address.
    stopLoading();
    url = value;
    pageTitle.clear();
    pageText.clear();
    state = LoadState::Loading;
    showStatus();
    const std::uint64_t load = currentLoad;
    const std::weak_ptr<WebView> weak = weakAs<WebView>();
    // canOpenURL also accepts mailto, but hostOf gives it no host, so it fails as "not a web
    // address"; the failure still goes through the main queue, so no delegate call happens inside
    // loadURL.
    if (!WebPageOpener::canOpenURL(url) || hostOf(url).empty()) {
        MainQueue::getSharedInstance().async([weak, load] {
            if (auto self = weak.lock()) {
                self->answered(load, false, {}, "not a web address");
            }
        });
        return;
    }
    spdlog::info("Web view loads {}", HttpClient::describeForLog("GET", url));
    client().get(url, [weak, load](const HttpClient::Result& result) {
        if (auto self = weak.lock()) {
            self->answered(load, result.succeeded, result.body, result.error);
        }
    });
}

void WebView::stopLoading()
{
    // Raised even when idle; a finished or failed load keeps its state and text.
    ++currentLoad;
    if (state == LoadState::Loading) {
        state = LoadState::Idle;
    }
}

void WebView::cleanup()
{
    stopLoading();
    OverlayView::cleanup();
}

void WebView::answered(std::uint64_t load, bool succeeded, const std::string& body, const std::string& error)
{
    // An answer from a stopped or replaced load is dropped.
    if (load != currentLoad) {
        return;
    }
    if (succeeded) {
        state = LoadState::Finished;
        pageText = body;
        pageTitle = titleOf(body);
    } else {
        state = LoadState::Failed;
        spdlog::warn("Web view could not load {}: {}", HttpClient::describeForLog("GET", url), error);
    }
    // The panel is updated before the delegate hears, so the delegate sees the new state.
    showStatus();
    if (delegate == nullptr) {
        return;
    }
    if (succeeded) {
        delegate->webViewDidFinishLoad(*this);
    } else {
        delegate->webViewDidFailLoadWithError(*this, error);
    }
}

void WebView::showStatus()
{
    heading->setText(getHeading());
    address->setText(url);
    switch (state) {
    case LoadState::Loading:
        status->setText(kLoadingText);
        break;
    case LoadState::Failed:
        status->setText(kFailedText);
        break;
    case LoadState::Idle:
    case LoadState::Finished:
        status->setText("");
        break;
    }
    openButton->setHidden(url.empty());
}

std::string WebView::getHeading() const
{
    return pageTitle.empty() ? hostOf(url) : pageTitle;
}

bool WebView::openInBrowser() const
{
    // False for no address, and also when WebPageOpener refuses or cannot launch the address.
    return !url.empty() && WebPageOpener::getSharedInstance().openURL(url);
}

HttpClient& WebView::client() const
{
    // Falls back to the shared client when none was given.
    return httpClient != nullptr ? *httpClient : HttpClient::sharedClient();
}

std::string WebView::hostOf(const std::string& url)
{
    const std::string lower = lowerCase(url.substr(0, url.find(':')));
    if (lower != "http" && lower != "https") {
        return {};
    }
    const auto start = url.find("://");
    if (start == std::string::npos) {
        return {};
    }
    const auto authorityStart = start + 3;
    const auto authorityEnd = url.find_first_of("/?#", authorityStart);
    std::string authority = url.substr(
        authorityStart, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - authorityStart);
    if (const auto at = authority.rfind('@'); at != std::string::npos) {
        authority.erase(0, at + 1);
    }
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        return close == std::string::npos ? std::string{} : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

// Searches a lowered copy and cuts the original at the same positions. Runs of whitespace become
// one space, with none kept at either end: "<TITLE>\n Hello\t World \n</title>" gives "Hello
// World". With no closing tag, the rest of the page is taken.
std::string WebView::titleOf(const std::string& html)
{
    const std::string lower = lowerCase(html);
    auto open = lower.find("<title");
    if (open == std::string::npos) {
        return {};
    }
    open = lower.find('>', open);
    if (open == std::string::npos) {
        return {};
    }
    const auto close = lower.find("</title", open);
    const std::string raw = html.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    std::string title;
    bool blank = false;
    for (const char ch : raw) {
        if (std::isspace(static_cast<unsigned char>(ch)) != 0) {
            blank = !title.empty();
            continue;
        }
        if (blank) {
            title.push_back(' ');
            blank = false;
        }
        title.push_back(ch);
    }
    // size() counts bytes, so a 100-byte title is cut near byte 80, earlier when that byte is
    // inside a character.
    if (title.size() > kMaxTitleCharacters) {
        // Cut at a character's start so no UTF-8 sequence is split.
        std::size_t cut = kMaxTitleCharacters;
        while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        title.erase(cut);
    }
    return title;
}

} // namespace quorvane
