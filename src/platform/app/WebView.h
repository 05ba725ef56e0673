#pragma once
// A web page shown inside the game's screen. The game never runs anything a
// page holds: the view fetches the address with the HTTP client and draws a
// framed panel with the page's title (or its host), the address and an
// "Open in browser" button that hands the address to the user's browser
// through WebPageOpener. The view itself has a clear background, so its
// frame can cover a page area exactly.
//
// The delegate is not owned: its owner clears it (setDelegate(nullptr))
// before it goes. Removing the view (removeFromSuperview) or a new load
// drops the answer of the load under way, so a late answer reaches nobody.
// Main thread only; answers arrive on the main queue.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/app/OverlayView.h"

namespace quorvane {

class HttpClient;
class OverlayButton;
class OverlayControlHost;
class TextView;
class WebViewDelegate;

class WebView : public OverlayView {
public:
    enum class LoadState { Idle, Loading, Finished, Failed };

    static constexpr const char* kOpenInBrowserText = "Open in browser";
    static constexpr const char* kLoadingText = "Loading...";
    static constexpr const char* kFailedText = "This page could not be loaded.";
    // Longest page title shown; longer ones are cut.
    static constexpr std::size_t kMaxTitleCharacters = 80;
    // A page whose answer takes longer is a failure.
    static constexpr double kLoadTimeoutSeconds = 20.0;

    // `client`: the HTTP client to fetch with (tests); nullptr for the game's.
    static std::shared_ptr<WebView> create(const Rect& frame, HttpClient* client = nullptr);
    WebView();
    ~WebView() override;

    // Fetches the page; an address WebPageOpener would not open fails at
    // once (still on the main queue, as every answer).
    void loadURL(const std::string& url);
    // Drops the answer of the load under way; the view keeps what it shows.
    void stopLoading();

    void setDelegate(WebViewDelegate* value) { delegate = value; }
    WebViewDelegate* getDelegate() const { return delegate; }

    const std::string& getURL() const { return url; }
    LoadState getLoadState() const { return state; }
    // The page's <title>, empty when it has none or has not arrived.
    const std::string& getPageTitle() const { return pageTitle; }
    // What the panel's heading shows: the title, else the address's host.
    std::string getHeading() const;
    // The fetched page's text (never interpreted).
    const std::string& getPageText() const { return pageText; }

    // Hands the address to the user's browser; false when it was refused.
    bool openInBrowser() const;
    // The "Open in browser" button (hidden while there is no address).
    const std::shared_ptr<OverlayButton>& getOpenButton() const { return openButton; }

    // The host of an http(s) address, without user or port; empty if none.
    static std::string hostOf(const std::string& url);
    // The text of the first <title> element, blanks collapsed and cut to
    // kMaxTitleCharacters; empty when there is none.
    static std::string titleOf(const std::string& html);

    void cleanup() override;

protected:
    void layoutSubviews() override;

private:
    void buildPanel();
    void showStatus();
    void answered(std::uint64_t load, bool succeeded, const std::string& body, const std::string& error);
    HttpClient& client() const;

    HttpClient* httpClient = nullptr;
    WebViewDelegate* delegate = nullptr;
    std::string url;
    std::string pageTitle;
    std::string pageText;
    LoadState state = LoadState::Idle;
    // Each load's number; an answer for an older one is dropped.
    std::uint64_t currentLoad = 0;
    std::shared_ptr<OverlayView> panel;
    std::shared_ptr<TextView> heading;
    std::shared_ptr<TextView> address;
    std::shared_ptr<TextView> status;
    std::shared_ptr<OverlayButton> openButton;
    std::shared_ptr<TextView> openLabel;
};

} // namespace quorvane
