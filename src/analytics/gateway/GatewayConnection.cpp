/*
 * Collects one request's answer as the transport reports it. The head records the status and
 * empties the body buffer, each data notice appends to that buffer, and failure or finish sets the
 * finished flag and logs.
 */
#include "analytics/gateway/GatewayConnection.h"

#include <spdlog/spdlog.h>

#include "platform/foundation/Utf8.h"

namespace quorvane {

void GatewayConnection::didReceiveResponse(std::int64_t statusCode)
{
    spdlog::debug("Receiving response now!");
    httpStatusCode = statusCode;
    receivedData.clear();
}

void GatewayConnection::didReceiveData(const std::string& bytes)
{
    spdlog::debug("Receiving Data now!");
    receivedData += bytes;
}

void GatewayConnection::didFailWithError(const std::string& error)
{
    // A failure sets the same flag as success, so a caller tells them apart by the status, which
    // stays 0 unless a head arrived.
    finished = true;
    spdlog::debug("FATAL: Failed to fetch student information {}", error);
}

void GatewayConnection::didFinishLoading()
{
    finished = true;
    spdlog::debug("Succeeded! Received {} bytes of data", receivedData.size());
    // A body that is not UTF-8 decodes to no text at all.
    spdlog::debug("RESPONSE STRING: {}", Utf8::isValid(receivedData) ? receivedData : std::string("(null)"));
}

} // namespace quorvane
