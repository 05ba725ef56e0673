/*
 * Tests the HTTP gateway through a fake transport that records each request and hands the
 * connection to the test. The test plays the connection's notices (response, data, finish,
 * failure) by hand and checks its status, body and verbose log lines. One test goes through the
 * real HTTP client against a loopback server, to show answers are delivered only when the main
 * queue runs. The last two tests parse status answers and log lists from JSON text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "analytics/gateway/LogResources.h"
#include "analytics/gateway/QuorvaneGateway.h"
#include "analytics/gateway/StatusResponse.h"
#include "platform/services/HttpClient.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/TestEnvironment.h"

namespace quorvane::test {
namespace {

// Keeps what the gateway asked for; the test plays the connection's notices.
class FakeTransport : public GatewayTransport {
public:
    // Records the request and connection before answering, so even a refused start leaves them
    // visible; returning false makes the gateway hand back no connection.
    bool start(const Request& request, std::shared_ptr<GatewayConnection> connection) override
    {
        requests.push_back(request);
        connections.push_back(std::move(connection));
        return connects;
    }

    std::vector<Request> requests;
    std::vector<std::shared_ptr<GatewayConnection>> connections;
    bool connects = true;
};

class QuorvaneGatewayTest : public TestEnvironment {
protected:
    // The gateway's lines are verbose ones.
    std::unique_ptr<LogCapture> captureVerbose()
    {
        auto capture = std::make_unique<LogCapture>();
        // Raised to trace after the capture exists, so the gateway's verbose lines reach it.
        spdlog::default_logger()->set_level(spdlog::level::trace);
        return capture;
    }

    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    // Declared after transport, and members are built in declaration order, so the gateway gets an
    // already-built fake.
    QuorvaneGateway gateway{transport};
};

TEST_F(QuorvaneGatewayTest, EachRequestCarriesItsMethodBodyAndTheThreeHeaders)
{
    struct Case {
        const char* what;
        std::function<std::shared_ptr<GatewayConnection>()> send;
        const char* method;
        const char* body;
        const char* contentType;
    };
    const Case cases[] = {
        {"a fetch", [&] { return gateway.fetchInformation("https://example.test/a"); }, "GET", "", "application/json"},
        {"a JSON post", [&] { return gateway.postInformation("https://example.test/a", "{\"x\":1}"); }, "POST",
         "{\"x\":1}", "application/json"},
        {"a form post", [&] { return gateway.postFormInformation("https://example.test/a", "x=1&y=2"); }, "POST",
         "x=1&y=2", "application/x-www-form-urlencoded"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Cleared per case, so requests holds only this case's request.
        transport->requests.clear();
        EXPECT_NE(each.send(), nullptr);
        ASSERT_EQ(transport->requests.size(), 1u);
        const GatewayTransport::Request& request = transport->requests.front();
        EXPECT_EQ(request.method, each.method);
        EXPECT_EQ(request.url, "https://example.test/a");
        EXPECT_EQ(request.body, each.body);
        // Headers compare as an ordered list, so order and exact values are checked, not just
        // presence.
        const std::vector<std::pair<std::string, std::string>> headers = {
            {"Content-Type", each.contentType},
            {"Accept", "application/json, text/javascript, */*; q=0.01"},
            {"User-Agent", "any-value"}};
        EXPECT_EQ(request.headers, headers);
    }
}

TEST_F(QuorvaneGatewayTest, AHeadEmptiesWhatCameBeforeItAndTheEndLogsTheBody)
{
    const std::unique_ptr<LogCapture> log = captureVerbose();
    const std::shared_ptr<GatewayConnection> connection = gateway.fetchInformation("https://example.test/status");
    // Data before the response is dropped when the response arrives, so only the later chunks form
    // the body.
    connection->didReceiveData("a redirect's page");
    connection->didReceiveResponse(200);
    connection->didReceiveData("{\"status\":");
    connection->didReceiveData("\"ok\"}");
    connection->didFinishLoading();
    EXPECT_EQ(connection->getHttpStatusCode(), 200);
    EXPECT_EQ(connection->getReceivedData(), "{\"status\":\"ok\"}");
    // 15 bytes is the length of {"status":"ok"}: 1 brace, 8 for the quoted key, 1 colon, 4 for the
    // quoted value and 1 brace.
    const std::vector<std::string> expected = {
        "About to Fetch information from server!",
        "DONE starting the connection!",
        "Receiving Data now!",
        "Receiving response now!",
        "Receiving Data now!",
        "Receiving Data now!",
        "Succeeded! Received 15 bytes of data",
        "RESPONSE STRING: {\"status\":\"ok\"}",
    };
    EXPECT_EQ(log->lines(), expected);
}

TEST_F(QuorvaneGatewayTest, AFailureIsLoggedAsFatalAndABodyThatIsNotUtf8AsNone)
{
    const std::unique_ptr<LogCapture> log = captureVerbose();
    const std::shared_ptr<GatewayConnection> failed = gateway.fetchInformation("https://example.test/a");
    failed->didFailWithError("Could not resolve host");
    const std::shared_ptr<GatewayConnection> garbled = gateway.fetchInformation("https://example.test/b");
    garbled->didReceiveResponse(500);
    // 0xFF 0xFE is not valid UTF-8, so the body is logged as (null) though both bytes are counted.
    garbled->didReceiveData("\xff\xfe");
    garbled->didFinishLoading();
    const std::vector<std::string> lines = log->lines();
    ASSERT_GE(lines.size(), 3u);
    // Index 2, because the first fetch's two start lines come before its failure line.
    EXPECT_EQ(lines[2], "FATAL: Failed to fetch student information Could not resolve host");
    EXPECT_EQ(lines[lines.size() - 2], "Succeeded! Received 2 bytes of data") << "a status of 500 only logs";
    EXPECT_EQ(lines.back(), "RESPONSE STRING: (null)");
}

TEST_F(QuorvaneGatewayTest, TwoRequestsInFlightKeepTheirOwnBodies)
{
    const std::shared_ptr<GatewayConnection> first = gateway.fetchInformation("https://example.test/1");
    const std::shared_ptr<GatewayConnection> second = gateway.fetchInformation("https://example.test/2");
    first->didReceiveResponse(200);
    second->didReceiveResponse(404);
    // Notices interleave across two connections, and each keeps its own status and buffer.
    first->didReceiveData("one");
    second->didReceiveData("two");
    EXPECT_EQ(first->getReceivedData(), "one");
    EXPECT_EQ(second->getReceivedData(), "two");
    EXPECT_EQ(first->getHttpStatusCode(), 200);
    EXPECT_EQ(second->getHttpStatusCode(), 404);
}

TEST_F(QuorvaneGatewayTest, NoConnectionMeansNoConnectionObject)
{
    transport->connects = false;
    EXPECT_EQ(gateway.postInformation("https://example.test/a", "{}"), nullptr);
}

TEST_F(QuorvaneGatewayTest, OverTheHttpClientTheAnswerReachesItsConnectionOnTheMainQueue)
{
    LoopbackServer server;
    // Built with no transport given, this gateway goes through the shared HTTP client rather than
    // the fake.
    QuorvaneGateway overHttp;
    const std::shared_ptr<GatewayConnection> connection =
        overHttp.postInformation(server.url() + "/logs", "{\"logs\":[]}");
    ASSERT_NE(connection, nullptr);
    ASSERT_TRUE(HttpClient::sharedClient().waitUntilIdle(10.0));
    EXPECT_FALSE(connection->isFinished()) << "answers wait for the main queue";
    // Running due jobs delivers the queued notices, which is what finishes the connection.
    runDueJobs();
    EXPECT_TRUE(connection->isFinished());
    EXPECT_EQ(connection->getHttpStatusCode(), 200);
    // No answer was set on the server, and the test expects this body with status 200.
    EXPECT_EQ(connection->getReceivedData(), "<SendMessageResponse/>");
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].contentType, "application/json");
    EXPECT_EQ(received[0].body, "{\"logs\":[]}");
}

TEST_F(QuorvaneGatewayTest, StatusAnswersNeedTextStatus)
{
    EXPECT_EQ(StatusResponse::fromJSONString("{\"status\":\"ok\"}")->status, "ok");
    // Refused: a numeric status, no status, broken JSON, and a bare string instead of an object.
    for (const char* refused : {"{\"status\":1}", "{}", "[", "\"ok\""}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(StatusResponse::fromJSONString(refused).has_value());
    }
}

TEST_F(QuorvaneGatewayTest, LogRowsAreReadWhenFirstUsedAndABadRowSpoilsOnlyItself)
{
    const std::string text = R"({"logs":[
        {"id":7,"date":"2026-12-01","duration":95,"login":"ann","boardname":"Jungle","level":2,"sublevel":3,
         "status":1,"parentUsername":"parent@example.test"},
        {"id":8,"date":"2026-12-02","duration":"long"},
        {"id":9.5,"date":"","duration":0,"login":"","boardname":"","level":2147483648,"sublevel":0,"status":0,
         "parentUsername":""}]})";
    // The list parses as a whole; each row is checked only when logAt reads it.
    const std::optional<LogResources> resources = LogResources::fromJSONString(text);
    ASSERT_TRUE(resources.has_value());
    ASSERT_EQ(resources->count(), 3u);
    const std::optional<LogResource> first = resources->logAt(0);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->id, 7);
    EXPECT_EQ(first->boardname, "Jungle");
    EXPECT_EQ(first->sublevel, 3);
    EXPECT_EQ(first->parentUsername, "parent@example.test");
    EXPECT_FALSE(resources->logAt(1).has_value()) << "a duration must be a number";
    // 2147483648 is one past the largest 32-bit signed int, and this row's id also has a fraction.
    EXPECT_FALSE(resources->logAt(2).has_value()) << "a level past 32 bits";
    // An index past the end also gives none.
    EXPECT_FALSE(resources->logAt(3).has_value());

    // The text written back still holds all three raw rows, including the two that do not read as
    // logs.
    const std::optional<LogResources> again = LogResources::fromJSONString(resources->toJSONString());
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->logAt(0)->login, "ann");
    EXPECT_EQ(again->count(), 3u) << "rows that are not logs are kept as they came";

    // Refused: no logs member, logs not an array, a top-level array, and text cut off mid-value.
    for (const char* refused : {"{}", "{\"logs\":{}}", "[]", "{\"logs\":"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(LogResources::fromJSONString(refused).has_value());
    }
}

} // namespace
} // namespace quorvane::test
