#pragma once
// What a WebView tells its owner about a load: it finished, or it failed
// with a reason. Both arrive on the main thread, at most once per load.
#include <string>

namespace quorvane {

class WebView;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;

    virtual void webViewDidFinishLoad(WebView& view) = 0;
    // `error` is the HTTP client's reason ("HTTP 500", a refused connection).
    virtual void webViewDidFailLoadWithError(WebView& view, const std::string& error) = 0;
};

} // namespace quorvane
