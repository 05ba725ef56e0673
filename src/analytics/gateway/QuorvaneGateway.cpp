/*
 * Builds each gateway request from a method and an optional body. sendRequest then sets the URL
 * and the three headers, creates a fresh connection and hands both to the transport. The three
 * public calls differ only in method and content type. The returned connection is the caller's
 * handle for reading the status and body once finished is set.
 */
#include "analytics/gateway/QuorvaneGateway.h"

#include <spdlog/spdlog.h>

#include "analytics/gateway/HttpGatewayTransport.h"

namespace quorvane {

namespace {
constexpr const char* kGet = "GET";
constexpr const char* kPost = "POST";

GatewayTransport::Request requestOf(const char* method, std::string body = {})
{
    GatewayTransport::Request request;
    request.method = method;
    request.body = std::move(body);
    return request;
}
} // namespace

QuorvaneGateway::QuorvaneGateway(std::shared_ptr<GatewayTransport> requestTransport)
    : transport(requestTransport ? std::move(requestTransport) : std::make_shared<HttpGatewayTransport>())
{}

std::shared_ptr<GatewayConnection> QuorvaneGateway::fetchInformation(const std::string& url)
{
    return sendRequest(requestOf(kGet), url, kJsonContentType);
}

std::shared_ptr<GatewayConnection> QuorvaneGateway::postInformation(const std::string& url, const std::string& body)
{
    return sendRequest(requestOf(kPost, body), url, kJsonContentType);
}

std::shared_ptr<GatewayConnection> QuorvaneGateway::postFormInformation(const std::string& url, const std::string& body)
{
    return sendRequest(requestOf(kPost, body), url, kFormContentType);
}

std::shared_ptr<GatewayConnection> QuorvaneGateway::sendRequest(GatewayTransport::Request request,
                                                                const std::string& url, const std::string& contentType)
{
    request.url = url;
    // Assignment replaces any headers the request already carried.
    request.headers = {{"Content-Type", contentType}, {"Accept", kAccept}, {"User-Agent", kUserAgent}};
    spdlog::debug("About to Fetch information from server!");
    auto connection = std::make_shared<GatewayConnection>();
    const bool started = transport->start(request, connection);
    spdlog::debug("DONE starting the connection!");
    // On a failed start the caller gets null and the new connection is dropped here.
    return started ? connection : nullptr;
}

} // namespace quorvane
