#pragma once
// The "Printables" page of the parents' area: on entering it lays a web view
// of the printables service's worksheet page exactly over the page
// background (under the tab strip and the back button), or, offline, tells
// the parent an internet connection is needed and shows nothing more. The
// page is not retried until the layer enters again. The parents' scene owns
// it (tag 98766); the web view lives in the overlay views from enter to exit.
#include <memory>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/Size.h"

namespace quorvane {

class WebView;

class PrintablesLayer : public Node {
public:
    static constexpr const char* ScreenName = "PrintablesLayer";
    static constexpr const char* kScheme = "http";
    static constexpr const char* kHost = "printables.quorvane.example";
    // The service's access token and its name for this game's customers,
    // unless the deployment names others.
    static constexpr const char* kToken = "9F1D7E03-6B2A-4C95-A1E8-07D3F6B2C41E";
    static constexpr const char* kCustomerType = "quorvane-app";

    static constexpr const char* kAnalyticsCategory = "Parent";
    static constexpr const char* kAnalyticsAction = "Printables";
    static constexpr const char* kAnalyticsLabel = "Unknown";
    static constexpr const char* kStage = "Printables";

    static constexpr const char* kOfflineTitle = "No Internet Connectivity";
    static constexpr const char* kOfflineMessage = "Connect to internet to see the latest printables";
    static constexpr const char* kOfflineButton = "Ok";

    static std::shared_ptr<PrintablesLayer> create(const Size& backgroundContentSize);

    // "http://<host>/?token=<token>&customerType=<type>&isAndroid=false",
    // written as it is, without further encoding; the host, token and type
    // are the deployment's where it names them (a staging server, a test's
    // fake), else kHost, kToken and kCustomerType.
    static std::string pageAddress();

    void onEnter() override;
    void onExit() override;

    void initializeWebView();
    void removeWebView();

    const Size& getWinSize() const { return szWin; }
    const Size& getBackgroundContentSize() const { return backgroundContentSize; }
    // The web view while it is shown.
    const std::shared_ptr<WebView>& getWebView() const { return view; }

private:
    Size szWin;
    Size backgroundContentSize;
    std::shared_ptr<WebView> view;
};

} // namespace quorvane
