#pragma once
// A small client of the maker's web service: one GET or POST with JSON or
// form content, whose answer is collected and logged. Each request gets a
// connection of its own (buffer and status), which the caller may keep to
// read the answer. Main thread.
#include <memory>
#include <string>

#include "analytics/gateway/GatewayConnection.h"
#include "analytics/gateway/GatewayTransport.h"

namespace quorvane {

class QuorvaneGateway {
public:
    static constexpr const char* kJsonContentType = "application/json";
    static constexpr const char* kFormContentType = "application/x-www-form-urlencoded";
    static constexpr const char* kAccept = "application/json, text/javascript, */*; q=0.01";
    static constexpr const char* kUserAgent = "any-value";

    // Over the game's HTTP client when no transport is given.
    explicit QuorvaneGateway(std::shared_ptr<GatewayTransport> transport = nullptr);

    std::shared_ptr<GatewayConnection> fetchInformation(const std::string& url);
    std::shared_ptr<GatewayConnection> postInformation(const std::string& url, const std::string& body);
    std::shared_ptr<GatewayConnection> postFormInformation(const std::string& url, const std::string& body);
    // Adds the three headers and starts the request; null when no
    // connection could be made.
    std::shared_ptr<GatewayConnection> sendRequest(GatewayTransport::Request request, const std::string& url,
                                                   const std::string& contentType);

private:
    std::shared_ptr<GatewayTransport> transport;
};

} // namespace quorvane
