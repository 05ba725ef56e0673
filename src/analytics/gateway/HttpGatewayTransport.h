#pragma once
// The web gateway's transport over the game's HTTP client: the whole answer
// arrives at once, so its notices are the head, the body in one piece and
// the end, or a failure when no answer came.
#include "analytics/gateway/GatewayTransport.h"

namespace quorvane {

class HttpGatewayTransport : public GatewayTransport {
public:
    bool start(const Request& request, std::shared_ptr<GatewayConnection> connection) override;
};

} // namespace quorvane
