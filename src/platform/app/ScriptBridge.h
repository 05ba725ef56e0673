#pragma once
// The message channel between a WebView's page and the game. The page calls
// handlers the game registered, by name, with a JSON object, and the game
// answers through a reply; the game calls the page's handlers the same way.
// The bridge also stands between the view and its owner for the load
// notices: it is the view's delegate and hands each notice on.
//
// The game's web view runs no page script, so the page's end is whatever is
// attached with attachPage (a test's scripted page); without one, calls to
// the page are logged and dropped, and the page never calls in. The owner
// keeps the bridge; a bridge going away takes itself off its view. Main
// thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/app/ScriptBridgePage.h"
#include "platform/app/WebViewDelegate.h"

namespace quorvane {

class WebView;

class ScriptBridge : public WebViewDelegate {
public:
    using Reply = std::function<void(const nlohmann::json& response)>;
    // `data` is null when the page sent none.
    using Handler = std::function<void(const nlohmann::json& data, const Reply& reply)>;

    // A bridge made the view's delegate; the view's earlier delegate is
    // replaced (hand it to setWebViewDelegate to keep hearing the notices).
    static std::shared_ptr<ScriptBridge> bridgeForWebView(const std::shared_ptr<WebView>& view);
    ~ScriptBridge() override;
    ScriptBridge(const ScriptBridge&) = delete;
    ScriptBridge& operator=(const ScriptBridge&) = delete;

    // Who hears the view's load notices through the bridge (not owned);
    // nullptr stops them.
    void setWebViewDelegate(WebViewDelegate* value) { delegate = value; }
    WebViewDelegate* getWebViewDelegate() const { return delegate; }

    // A later handler of the same name replaces the earlier one.
    void registerHandler(const std::string& name, Handler handler);
    bool hasHandler(const std::string& name) const { return handlers.contains(name); }
    // Calls the page's handler; `response` hears the page's answer, if any.
    void callHandler(const std::string& name, const nlohmann::json& data, Reply response = {});

    // The page's end: where the game's calls go (nullptr detaches it).
    void attachPage(std::shared_ptr<ScriptBridgePage> value) { page = std::move(value); }
    // A call from the page to the game's handler `name`; false (logged)
    // when no handler has that name, and then no reply comes.
    bool receiveFromPage(const std::string& name, const nlohmann::json& data, Reply reply);

    void webViewDidFinishLoad(WebView& view) override;
    void webViewDidFailLoadWithError(WebView& view, const std::string& error) override;

private:
    ScriptBridge() = default;

    std::weak_ptr<WebView> view;
    WebViewDelegate* delegate = nullptr;
    std::map<std::string, Handler> handlers;
    std::shared_ptr<ScriptBridgePage> page;
};

} // namespace quorvane
