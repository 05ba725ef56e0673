#pragma once
// How the web gateway's requests leave the device: the HTTP client in the
// game, a scripted fake in tests. A transport reports each request's
// notices to its connection on the main thread.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/gateway/GatewayConnection.h"

namespace quorvane {

class GatewayTransport {
public:
    struct Request {
        std::string method;
        std::string url;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };

    virtual ~GatewayTransport() = default;
    // Starts the request; false when no connection could be made, and then
    // the connection hears nothing.
    virtual bool start(const Request& request, std::shared_ptr<GatewayConnection> connection) = 0;
};

} // namespace quorvane
