/*
 * Drives HttpClient against servers on the loopback interface and checks what each request sends,
 * what answer it reports, and when that answer runs. Most request cases go through answerOf, which
 * lets the client finish its transfer on its own thread, checks that the completion has not run
 * yet, and then runs the main queue's due jobs the way the game loop would. LoopbackServer records
 * requests and can fail, hold or flood its answer, while RawAnswerServer writes fixed bytes and
 * closes. The static helpers for timeout conversion, log bodies and form encoding are checked
 * directly, without a server.
 */
#include "platform/services/HttpClient.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "platform/foundation/MainQueue.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/RawAnswerServer.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

// Longer than any loopback answer needs, even on a loaded machine; only a
// broken client waits it out.
constexpr double kAnswerWait = 30.0;
// Short enough to keep the timeout case well under a second.
constexpr double kShortTimeout = 0.2;
// A held answer stays out far longer than any bound below (the server lets
// it go when it stops), so a client that gave up in time is told from one
// that waited for the answer whatever the load.
constexpr std::chrono::milliseconds kHeldAnswer{std::chrono::seconds(120)};
// Limit on how long a held-answer case may take: 30 s against the 120 s hold, so passing it shows
// the client stopped on its own timeout.
constexpr double kGaveUpWithin = 30.0;

// Builds on TestEnvironment, whose runDueJobs stands for one pass of the main loop.
class HttpClientTest : public TestEnvironment {
protected:
    // Waits for the client's answer and runs it as the main loop would.
    std::optional<HttpClient::Result> answerOf(HttpClient& client,
                                               const std::function<void(HttpClient::Completion)>& send)
    {
        // Only the completion fills this, so after runDueJobs an empty optional means the client
        // never answered, which callers catch with ASSERT_TRUE.
        std::optional<HttpClient::Result> answer;
        send([&answer](const HttpClient::Result& result) { answer = result; });
        // False means the transfer was still in flight after kAnswerWait seconds; the test goes on
        // so that the later checks report what is missing.
        EXPECT_TRUE(client.waitUntilIdle(kAnswerWait));
        // Checked before runDueJobs, because a completion that ran on the client's thread would
        // already have set the answer here.
        EXPECT_FALSE(answer) << "an answer must wait for the main queue";
        runDueJobs();
        return answer;
    }
};

TEST_F(HttpClientTest, GetReachesThePathWithItsQueryAndAnswersOnTheMainQueue)
{
    LoopbackServer server;
    HttpClient client;
    // The query holds an encoded plus sign, and the server must see it byte for byte, so the
    // client passes the query on without decoding or re-encoding it.
    const auto answer = answerOf(client, [&](auto done) { client.get(server.url() + "/42/queue?A=1&B=x%2By", done); });
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->succeeded);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "<SendMessageResponse/>");
    EXPECT_TRUE(answer->error.empty());
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].path, "/42/queue");
    EXPECT_EQ(received[0].query, "A=1&B=x%2By");
}

TEST_F(HttpClientTest, FormPostCarriesEveryByteOfItsFields)
{
    LoopbackServer server;
    HttpClient client;
    // Characters a naive form body would split or lose.
    const std::string tricky = "a&b=c +/%\n\xC3\xA9";
    // The server decodes the form itself, so an equal value shows that every byte of the tricky
    // value survives the round trip through encoding and decoding.
    const auto answer = answerOf(client, [&](auto done) {
        client.postForm(server.url() + "/42/report", {{"Action", "SendMessage"}, {"Body", tricky}}, done);
    });
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->succeeded);
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    // Matched with find, so extra parameters in the header do not fail the test.
    EXPECT_NE(received[0].contentType.find("application/x-www-form-urlencoded"), std::string::npos);
    EXPECT_NE(received[0].contentType.find("charset=utf-8"), std::string::npos);
    ASSERT_EQ(received[0].params.count("Body"), 1u);
    EXPECT_EQ(received[0].params.find("Body")->second, tricky);
    EXPECT_EQ(received[0].params.find("Action")->second, "SendMessage");
}

TEST_F(HttpClientTest, ARequestWithItsOwnHeadersSendsThemInPlaceOfTheFormType)
{
    LoopbackServer server;
    HttpClient client;
    const std::string body = "{\"logs\":[]}";
    const auto answer = answerOf(client, [&](auto done) {
        // send uses the headers it is given, so the server must see application/json and not the
        // form type that postForm sets.
        client.send("POST", server.url() + "/logs", {{"Content-Type", "application/json"}, {"Accept", "*/*"}}, body,
                    done);
    });
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->succeeded);
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].contentType, "application/json");
    EXPECT_EQ(received[0].body, body);
}

TEST_F(HttpClientTest, EveryWayOfNotBeingAcceptedIsAFailureWithItsReason)
{
    // Each case sets up one failure: an error status, a stopped server (refuse), or an answer held
    // past the timeout (hold).
    struct Case {
        const char* name;
        int status;
        bool refuse;
        bool hold;
        const char* reasonPart;
        // The status the answer must report: the HTTP code, or 0 when no answer arrived.
        long expectedStatus;
    };
    const Case cases[] = {
        {"server error", 500, false, false, "500", 500},
        {"not found", 404, false, false, "404", 404},
        {"redirect is not success", 302, false, false, "302", 302},
        {"refused connection", 200, true, false, "", 0},
        {"timeout", 200, false, true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        server.answerWith(c.status);
        if (c.hold) {
            server.holdAnswerFor(kHeldAnswer);
        }
        // The URL is read before stop, so the refused case aims at the server's old port, where
        // nothing is listening any more.
        const std::string url = server.url() + "/42/queue";
        if (c.refuse) {
            server.stop();
        }
        HttpClient client;
        // 0.2 s: the held case must fail by then, and the other cases answer or are refused well
        // before it.
        client.setTimeout(kShortTimeout);
        const auto started = std::chrono::steady_clock::now();
        const auto answer = answerOf(client, [&](auto done) { client.get(url, done); });
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->succeeded);
        EXPECT_EQ(answer->status, c.expectedStatus);
        EXPECT_FALSE(answer->error.empty());
        EXPECT_NE(answer->error.find(c.reasonPart), std::string::npos) << answer->error;
        if (c.hold) {
            // Only the held case is timed; reaching kGaveUpWithin would mean the client waited for
            // the answer.
            EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), kGaveUpWithin)
                << "the client gave up before the answer came";
        }
    }
}

// A connection closed before its answer is whole leaves no way to know the
// request was taken: only an answer whose headers ended, and whose body is
// as long as they say, succeeds, for a GET and a form POST alike.
TEST_F(HttpClientTest, OnlyAWholeAnswerSucceeds)
{
    struct Case {
        const char* name;
        const char* answer;
        bool succeeds;
    };
    // Only the last two answers are whole: one ends its body at the close and has no length to
    // check, and the other sends exactly its Content-Length of 3.
    const Case cases[] = {
        {"the status line alone", "HTTP/1.1 200 OK\r\n", false},
        {"a header, no blank line", "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n", false},
        {"the status line without its end", "HTTP/1.1 200 OK", false},
        {"a body shorter than its length", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nabc", false},
        {"a chunk cut off", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabc", false},
        {"a body read to the close", "HTTP/1.1 200 OK\r\n\r\nabc", true},
        {"a body of its length", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc", true},
    };
    for (const Case& c : cases) {
        // Each answer is tried with both a GET and a form POST.
        for (const bool post : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (post ? ", POST" : ", GET"));
            // A fresh server for each run keeps received() counting only this request.
            test::RawAnswerServer server(c.answer);
            HttpClient client;
            const std::string url = server.url() + "/42/queue";
            // Long enough for curl to wait for "100 Continue" as a report's POST does.
            const std::string longField(4096, 'b');
            const auto answer = answerOf(client, [&](auto done) {
                if (post) {
                    client.postForm(url, {{"Action", "SendMessage"}, {"MessageBody", longField}}, done);
                } else {
                    client.get(url, done);
                }
            });
            ASSERT_TRUE(answer);
            // One request per run, so a broken answer is not retried by the client.
            EXPECT_EQ(server.received().size(), 1u);
            EXPECT_EQ(answer->succeeded, c.succeeds) << answer->error;
            if (c.succeeds) {
                EXPECT_EQ(answer->status, 200);
                EXPECT_EQ(answer->body, "abc");
            } else {
                EXPECT_EQ(answer->status, 0) << "no status of an answer that did not come whole";
                EXPECT_FALSE(answer->error.empty());
            }
        }
    }
}

TEST_F(HttpClientTest, AnAnswerPastItsBoundIsCutOffAsItArrivesAndFails)
{
    // 16 * 1024 = 16384 bytes, the number the error message must name.
    constexpr std::size_t kBound = 16 * 1024;
    // Far past the bound: an unbounded client would keep it all.
    constexpr std::size_t kFiller = 64u * 1024u * 1024u;
    struct Case {
        const char* name;
        int status;
        bool declareLength;
    };
    // The bound holds whatever the status, so a large error page also fails as too large.
    const Case cases[] = {
        {"length declared", 200, true},
        {"chunked, no length known", 200, false},
        {"an error page", 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        server.answerWithFiller(c.status, kFiller, c.declareLength);
        HttpClient client;
        test::LogCapture log;
        // The third argument of get is the byte bound for the answer.
        const auto answer = answerOf(client, [&](auto done) { client.get(server.url() + "/42/queue", done, kBound); });
        ASSERT_TRUE(answer);
        EXPECT_FALSE(answer->succeeded);
        EXPECT_TRUE(answer->tooLarge);
        EXPECT_EQ(answer->status, 0) << "no answer was taken";
        EXPECT_TRUE(answer->body.empty());
        EXPECT_NE(answer->error.find("longer than 16384 bytes"), std::string::npos) << answer->error;
        EXPECT_LT(server.fillerSent(), kFiller / 4) << "the transfer went on past the bound";
        bool named = false;
        for (const std::string& line : log.lines()) {
            // Any log line holding this run would mean part of the body was logged.
            EXPECT_EQ(line.find("xxxxxxxx"), std::string::npos) << "no body in the log";
            // The failure line names the method, the host and the path.
            named = named || line.find("GET 127.0.0.1/42/queue failed: the answer is longer") != std::string::npos;
        }
        EXPECT_TRUE(named);
    }
}

// The bound is inclusive: 4096 bytes succeed and 4097 fail.
TEST_F(HttpClientTest, AnAnswerOfExactlyItsBoundIsTakenWhole)
{
    constexpr std::size_t kBound = 4096;
    LoopbackServer server;
    server.answerWith(200, std::string(kBound, 'a'));
    HttpClient client;
    const auto answer = answerOf(client, [&](auto done) { client.get(server.url() + "/x", done, kBound); });
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->succeeded) << answer->error;
    EXPECT_EQ(answer->body.size(), kBound);
    // The same client and server are reused; answerWith only changes the next answer.
    server.answerWith(200, std::string(kBound + 1, 'a'));
    const auto over = answerOf(client, [&](auto done) { client.get(server.url() + "/x", done, kBound); });
    ASSERT_TRUE(over);
    EXPECT_FALSE(over->succeeded);
}

TEST_F(HttpClientTest, ATimeoutBecomesAFiniteNonZeroNumberOfMilliseconds)
{
    struct Case {
        double seconds;
        long milliseconds;
    };
    // Results are clamped to between 1 ms and 3,600,000 ms (one hour): 0.2 s gives 200 ms, and NaN
    // falls back to 30,000 ms.
    const Case cases[] = {
        {0.0005, 1}, // not 0: curl reads 0 as no timeout at all
        {0.0, 1},
        {-1.0, 1},
        {0.2, 200},
        {30.0, 30000},
        {1e300, 3600000}, // no overflow of the conversion
        {std::numeric_limits<double>::infinity(), 3600000},
        {std::nan(""), 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(HttpClient::timeoutMilliseconds(c.seconds), c.milliseconds);
        HttpClient client;
        // Going through setTimeout and getTimeout must give the same milliseconds as converting
        // the raw value.
        client.setTimeout(c.seconds);
        EXPECT_EQ(HttpClient::timeoutMilliseconds(client.getTimeout()), c.milliseconds);
    }
}

TEST_F(HttpClientTest, ABodyReachesALogLineAsAShortEscapedPrefix)
{
    struct Case {
        const char* name;
        std::string body;
        const char* expected;
    };
    // kLoggedBodyBytes - 1 filler bytes leave room for only the first of the two bytes that
    // follow, so a byte-exact cut would split them.
    const std::string cutInsideE = std::string(HttpClient::kLoggedBodyBytes - 1, 'a') + "\xC3\xA9" + "tail";
    const Case cases[] = {
        {"short", "<ok/>", "<ok/>"},
        {"line breaks and escapes", "a\nb\x1B[31m", "a\\nb\\x1B[31m"},
        {"long", std::string(10 * 1024 * 1024, 'z'), nullptr},
        {"cut inside a letter", cutInsideE, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string logged = HttpClient::bodyForLog(c.body);
        if (c.expected) {
            EXPECT_EQ(logged, c.expected);
            continue;
        }
        // The 32 bytes of slack cover the size suffix, for example "... (10485760 bytes)" for the
        // 10 MiB body, which is 20 characters.
        EXPECT_LE(logged.size(), HttpClient::kLoggedBodyBytes + 32) << logged;
        EXPECT_NE(logged.find("... (" + std::to_string(c.body.size()) + " bytes)"), std::string::npos) << logged;
        // No \x escape in the output shows the cut fell before the split pair, not between its
        // bytes.
        EXPECT_EQ(logged.find("\\x"), std::string::npos) << "a letter cut in two shows as stray bytes: " << logged;
    }
}

TEST_F(HttpClientTest, TheLogNamesMethodHostAndPathButNeverQueryOrBody)
{
    LoopbackServer server;
    test::LogCapture log;
    {
        // The client is scoped so that it is gone before the log is searched.
        HttpClient client;
        answerOf(client, [&](auto done) { client.get(server.url() + "/42/queue?MessageBody=c2VjcmV0", done); });
        answerOf(client, [&](auto done) { client.postForm(server.url() + "/42/report", {{"To", "secret"}}, done); });
    }
    bool namedGet = false;
    bool namedPost = false;
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("c2VjcmV0"), std::string::npos) << line;
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("MessageBody"), std::string::npos) << line;
        namedGet = namedGet || line.find("GET 127.0.0.1/42/queue") != std::string::npos;
        namedPost = namedPost || line.find("POST 127.0.0.1/42/report") != std::string::npos;
    }
    EXPECT_TRUE(namedGet);
    EXPECT_TRUE(namedPost);
}

TEST_F(HttpClientTest, DestroyingTheClientMidRequestNeitherHangsNorAnswers)
{
    LoopbackServer server;
    server.holdAnswerFor(kHeldAnswer);
    bool answered = false;
    const auto started = std::chrono::steady_clock::now();
    {
        HttpClient client;
        // The answer is held for 120 s, so the request is still in flight when the client's scope
        // ends.
        client.get(server.url() + "/42/queue", [&answered](const HttpClient::Result&) { answered = true; });
    }
    // Destruction returned well inside kGaveUpWithin, so it did not wait for the held answer.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), kGaveUpWithin);
    // Running the main queue after the client is gone shows that no completion was left queued for
    // it.
    runDueJobs();
    EXPECT_FALSE(answered);
}

// Headless game time: answers wait in the client, out of flight, until the
// main thread hands them over, in the order they came; a server slow or
// quick, the frame that runs them is the same.
TEST_F(HttpClientTest, HeldAnswersRunOnlyOnceHandedOverInTheOrderTheyCame)
{
    LoopbackServer server;
    HttpClient client;
    // From here on, finished answers stay in the client until deliverAnswers hands them to the
    // main queue.
    client.holdAnswers();
    std::vector<std::string> answered;
    for (const char* path : {"/first", "/second"}) {
        client.get(server.url() + path, [&answered, path](const HttpClient::Result& result) {
            answered.push_back(std::string(path) + " " + std::to_string(result.status));
        });
        // One at a time, so the order they came is the order they were asked.
        ASSERT_TRUE(client.waitUntilIdle(kAnswerWait));
    }
    runDueJobs();
    EXPECT_TRUE(answered.empty()) << "an answer ran before it was handed over";
    // deliverAnswers returns how many answers it handed over: here both.
    EXPECT_EQ(client.deliverAnswers(), 2u);
    EXPECT_TRUE(answered.empty()) << "handed to the main queue, not run";
    runDueJobs();
    EXPECT_EQ(answered, (std::vector<std::string>{"/first 200", "/second 200"}));
    // Answers already handed over are not handed over again, so the count is 0.
    EXPECT_EQ(client.deliverAnswers(), 0u);
}

TEST_F(HttpClientTest, TheStoppedSharedClientDropsRequestsUnsent)
{
    LoopbackServer server;
    // Stopped before the get, so the request is dropped, yet waitUntilIdle still reports idle.
    HttpClient::stopSharedClient();
    bool answered = false;
    HttpClient::sharedClient().get(server.url() + "/42/queue",
                                   [&answered](const HttpClient::Result&) { answered = true; });
    EXPECT_TRUE(HttpClient::sharedClient().waitUntilIdle(kAnswerWait));
    runDueJobs();
    EXPECT_FALSE(answered);
    EXPECT_TRUE(server.received().empty());
}

// Space becomes %20 and not +, the signs + / = & are escaped, and letters, digits and hyphens stay
// as they are; each byte above 0x7F becomes its own %XX.
TEST_F(HttpClientTest, FormEncodingKeepsOnlyUnreservedCharacters)
{
    EXPECT_EQ(HttpClient::encodeForm({{"a b", "x+y/z=1&\xC3\xA9"}, {"Version", "2012-11-05"}}),
              "a%20b=x%2By%2Fz%3D1%26%C3%A9&Version=2012-11-05");
}

} // namespace
} // namespace quorvane
