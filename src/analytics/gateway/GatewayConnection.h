#pragma once
// One request of the web gateway while it is answered: its own body buffer
// and status, so two requests in flight never mix their bodies. The
// transport reports the connection's notices here, on the main thread; each
// writes the gateway's verbose log line. Shared by the gateway's caller and
// the transport.
#include <cstdint>
#include <string>

namespace quorvane {

class GatewayConnection {
public:
    // The head: keeps the status and drops any body received before it (a
    // redirect's, say).
    void didReceiveResponse(std::int64_t statusCode);
    void didReceiveData(const std::string& bytes);
    void didFailWithError(const std::string& error);
    void didFinishLoading();

    const std::string& getReceivedData() const { return receivedData; }
    std::int64_t getHttpStatusCode() const { return httpStatusCode; }
    bool isFinished() const { return finished; }

private:
    std::string receivedData;
    std::int64_t httpStatusCode = 0;
    bool finished = false;
};

} // namespace quorvane
