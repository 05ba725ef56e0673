#include "platform/app/ScriptBridge.h"

#include <spdlog/spdlog.h>

#include "platform/app/WebView.h"

namespace quorvane {

std::shared_ptr<ScriptBridge> ScriptBridge::bridgeForWebView(const std::shared_ptr<WebView>& view)
{
    // The constructor is private: the bridge exists only attached to a view.
    std::shared_ptr<ScriptBridge> bridge(new ScriptBridge());
    bridge->view = view;
    if (view) {
        view->setDelegate(bridge.get());
    }
    return bridge;
}

ScriptBridge::~ScriptBridge()
{
    // The view holds its delegate as a plain pointer: it must not outlive us there.
    if (auto shown = view.lock(); shown && shown->getDelegate() == this) {
        shown->setDelegate(nullptr);
    }
}

void ScriptBridge::registerHandler(const std::string& name, Handler handler)
{
    handlers[name] = std::move(handler);
}

void ScriptBridge::callHandler(const std::string& name, const nlohmann::json& data, Reply response)
{
    if (!page) {
        spdlog::debug("No page script hears the call of '{}'", name);
        return;
    }
    // A copy: the page may detach itself, and so drop its own last owner, while it answers.
    const auto receiver = page;
    receiver->callHandler(name, data, std::move(response));
}

bool ScriptBridge::receiveFromPage(const std::string& name, const nlohmann::json& data, Reply reply)
{
    const auto found = handlers.find(name);
    if (found == handlers.end()) {
        spdlog::warn("The page called '{}', which has no handler", name);
        return false;
    }
    // A copy: a handler may replace itself, or its owner drop the bridge, while it runs.
    const Handler handler = found->second;
    handler(data, reply ? reply : Reply([](const nlohmann::json&) {}));
    return true;
}

void ScriptBridge::webViewDidFinishLoad(WebView& shown)
{
    if (delegate != nullptr) {
        delegate->webViewDidFinishLoad(shown);
    }
}

void ScriptBridge::webViewDidFailLoadWithError(WebView& shown, const std::string& error)
{
    if (delegate != nullptr) {
        delegate->webViewDidFailLoadWithError(shown, error);
    }
}

} // namespace quorvane
