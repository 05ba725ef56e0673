/*
 * Shows the printables site in a web view laid over the area's page background. create records the
 * window size and the page's size. onEnter logs the visit and builds the view, and onExit removes
 * it. The view lives in the overlay window's root view, outside the scene tree, so only
 * removeWebView takes it off screen.
 */
#include "parents/PrintablesLayer.h"

#include "data/util/DeviceRegionUtil.h"
#include "parents/DeploymentSettings.h"
#include "platform/app/AlertView.h"
#include "platform/app/OverlayWindow.h"
#include "platform/app/WebView.h"
#include "platform/engine/Director.h"
#include "shell/startup/EventTracker.h"

namespace quorvane {

std::shared_ptr<PrintablesLayer> PrintablesLayer::create(const Size& backgroundContentSize)
{
    auto layer = std::make_shared<PrintablesLayer>();
    layer->szWin = Director::getSharedInstance().getWinSize();
    layer->backgroundContentSize = backgroundContentSize;
    layer->setContentSize(backgroundContentSize);
    return layer;
}

std::string PrintablesLayer::pageAddress()
{
    const auto& deployment = DeploymentSettings::current();
    // Host, token and customer type each fall back separately to their built-in constant when
    // there are no deployment settings or that one field is absent.
    const std::string host = deployment && deployment->printablesHost ? *deployment->printablesHost : kHost;
    const std::string token = deployment && deployment->printablesToken ? *deployment->printablesToken : kToken;
    const std::string customerType =
        deployment && deployment->printablesCustomerType ? *deployment->printablesCustomerType : kCustomerType;
    // Produces "<scheme>://<host>/?token=<token>&customerType=<type>&isAndroid=false".
    return std::string(kScheme) + "://" + host + "/?token=" + token + "&customerType=" + customerType
        + "&isAndroid=false";
}

void PrintablesLayer::onEnter()
{
    Node::onEnter();
    setUserInteractionEnabled(true);
    EventTracker& tracker = EventTracker::defaultTracker();
    tracker.logAnalyticsEventWithCategory(kAnalyticsCategory, kAnalyticsAction, kAnalyticsLabel);
    tracker.logMoveToStage(kStage);
    initializeWebView();
}

void PrintablesLayer::initializeWebView()
{
    // When offline, only an alert appears and no view is made; the next onEnter is the next chance
    // to load.
    if (!util::isNetworkReachable()) {
        AlertView::create(kOfflineTitle, kOfflineMessage, {kOfflineButton})->show();
        return;
    }
    // Drops any earlier view, so calling this again still leaves exactly one view.
    removeWebView();
    // Over the page background exactly: the strip and the back button stay free.
    const Rect frame{szWin.width - backgroundContentSize.width, szWin.height - backgroundContentSize.height,
                     backgroundContentSize.width, backgroundContentSize.height};
    view = WebView::create(frame);
    view->loadURL(pageAddress());
    OverlayWindow::getSharedInstance().getRootView()->addSubview(view);
}

void PrintablesLayer::removeWebView()
{
    if (view) {
        view->removeFromSuperview();
        view.reset();
    }
}

void PrintablesLayer::onExit()
{
    // Runs before Node::onExit, so the overlay view leaves together with the layer.
    removeWebView();
    Node::onExit();
}

} // namespace quorvane
