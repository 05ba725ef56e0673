/*
 * Starts a gateway request on the shared HTTP client. When the single result arrives, it replays
 * that result to the connection as head, body and end, or as one failure.
 */
#include "analytics/gateway/HttpGatewayTransport.h"

#include "platform/services/HttpClient.h"

namespace quorvane {

bool HttpGatewayTransport::start(const Request& request, std::shared_ptr<GatewayConnection> connection)
{
    // The lambda holds its own shared pointer, so the connection stays alive until the result
    // arrives even if the caller drops it.
    HttpClient::sharedClient().send(request.method, request.url, request.headers, request.body,
                                    [connection](const HttpClient::Result& result) {
                                        // A status of 0: no answer at all.
                                        if (result.status == 0) {
                                            connection->didFailWithError(result.error);
                                            return;
                                        }
                                        connection->didReceiveResponse(result.status);
                                        connection->didReceiveData(result.body);
                                        connection->didFinishLoading();
                                    });
    // The send's outcome reaches the connection only through the callback, so this never returns
    // false.
    return true;
}

} // namespace quorvane
