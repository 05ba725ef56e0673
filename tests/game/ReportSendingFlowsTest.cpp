// The progress reports as a parent meets them through the game binary:
// "Get Report Now!" tapped behind the grown-ups' gate while the queue
// takes one learner's report and refuses the other's, a queue whose answer
// stops inside its headers, and the e-mail that arrives (its unsubscribe
// link and the contrast of its texts). The queue is a loopback fake (a
// deployment.json in the data folder points at it); Mia and Bo come from a
// sibling app's shared list, and the parent subscribed at a first launch.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/Base64.h"
#include "support/EmailTextContrast.h"
#include "support/GameRun.h"
#include "support/LoopbackServer.h"
#include "support/RawAnswerServer.h"
#include "support/ReportMessage.h"
#include "support/ScopedTimeZone.h"
#include "support/TestEnvironment.h"

// A namespace of its own: the unity build joins this file with the other flows.
namespace quorvane::reportsendingflows {
namespace {

using flows::errorLines;
using flows::flowFixture;
using flows::GameRun;
using flows::queryStore;
using flows::runGame;
using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kIndianZone = "Asia/Kolkata";
constexpr const char* kAddress = "parent@example.com";
constexpr const char* kAccount = "123456789012";
constexpr const char* kUnsubscribePage = "https://mail.example.org/lists/stop";
constexpr double kWeek = 604800.0;

class ReportSendingFlowsTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        useFolder("game");
    }

    // A data folder and sibling-app folder of their own.
    void useFolder(const std::string& name)
    {
        folderName = name;
        flows::shareLearners(dataHome() / "quorvane-shared");
        std::filesystem::create_directories(dataFolder());
    }

    std::filesystem::path dataFolder() const { return documentsDirectory() / folderName; }
    std::filesystem::path dataHome() const { return temporaryDirectory() / (folderName + "-home"); }

    void pointQueueAt(const std::string& endpoint) const
    {
        std::ofstream(dataFolder() / "deployment.json") << nlohmann::json{
            {"queueEndpoint", endpoint},     {"queueAccount", kAccount},
            {"groupingId", "1234"},          {"supportAddress", "help@example.org"},
            {"unsubscribeListId", "list-7"}, {"unsubscribeUrl", kUnsubscribePage},
            {"requestTimeoutSeconds", 5}}.dump();
    }

    // The parent's signed-up address; a first short launch starts each
    // learner's week and sends nothing.
    void subscribe(const std::string& address) const
    {
        const nlohmann::json subscriptions = {
            {"subscriptions", {{{"email", address}, {"offer", true}, {"isSynced", 1}}}}};
        std::ofstream(dataFolder() / "UserDefaults.json")
            << nlohmann::json{{"EmailSubscriptions", subscriptions.dump()}}.dump();
        const GameRun first = runGame(dataFolder(), {"--seconds", "1"}, dataHome());
        ASSERT_EQ(first.exitCode, 0) << first.log;
        ASSERT_EQ(queryStore(dataFolder(), "SELECT status, attempts FROM UserEmailLog"),
                  (Rows{{"QUEUED", "0"}, {"QUEUED", "0"}}))
            << first.log;
    }

    // Every learner's week is over, so the next launch sends. A minute
    // more than the week: a headless launch's clock runs ahead of the wall
    // clock, so a week queued by the last launch may lie a little ahead.
    void endTheWeek() const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dataFolder() / "quorvane-model.sqlite").string().c_str(), &db), SQLITE_OK);
        const std::string sql = "UPDATE UserEmailLog SET queuedTime = queuedTime - " + std::to_string(kWeek + 60.0)
            + " WHERE status = 'QUEUED'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    GameRun checked(GameRun run) const
    {
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(errorLines(run.log), std::vector<std::string>{}) << run.log;
        return run;
    }

    // A launch of the game and nothing else.
    GameRun launch(int seconds) const
    {
        return checked(runGame(dataFolder(), {"--seconds", std::to_string(seconds)}, dataHome()));
    }

    GameRun play(const std::string& fixture, int seed, int seconds) const
    {
        return checked(runGame(
            dataFolder(),
            {"--seed", std::to_string(seed), "--taps", flowFixture(fixture), "--seconds", std::to_string(seconds)},
            dataHome()));
    }

    std::vector<LoopbackServer::Received> posts() const
    {
        std::vector<LoopbackServer::Received> found;
        for (const auto& request : server.received()) {
            if (request.method == "POST") {
                found.push_back(request);
            }
        }
        return found;
    }

    static std::vector<std::string> messageLines(const LoopbackServer::Received& post)
    {
        const auto found = post.params.find("MessageBody");
        std::vector<std::string> lines;
        std::istringstream in(found == post.params.end() ? std::string() : found->second);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // The learner a report message is about (the subject's last word).
    static std::string learnerOf(const LoopbackServer::Received& post)
    {
        const auto lines = messageLines(post);
        return lines.size() < 3 ? std::string("<no subject>") : lines[2].substr(lines[2].rfind(' ') + 1);
    }

    static std::string reportIdOf(const LoopbackServer::Received& post)
    {
        const auto found = post.params.find("MessageAttribute.1.Value.StringValue");
        return found == post.params.end() ? std::string("<no id>") : found->second;
    }

    LoopbackServer server;

private:
    // The weekly run goes where the reports are offered.
    test::ScopedTimeZone timeZone{kIndianZone};
    std::string folderName;
};

// The queue takes the first report and refuses the second: the parent is
// told by name whose report went and whose will be tried again, and the
// next launch, with the week far from over, sends the refused one alone
// under its first id.
TEST_F(ReportSendingFlowsTest, GetReportNowNamesWhoseReportWentAndTheNextLaunchSendsTheOther)
{
    pointQueueAt(server.url());
    subscribe(kAddress);
    server.answerInTurn({200, 500}, "POST");
    const GameRun run = play("report-now.taps", 13, 12);
    const auto sent = posts();
    ASSERT_EQ(sent.size(), 2u) << run.log;
    const std::string accepted = learnerOf(sent[0]);
    const std::string refused = learnerOf(sent[1]);
    ASSERT_NE(accepted, refused);
    const std::string told = "Alert \"Some Reports Sent\": We have sent the progress report of " + accepted
        + ". The report of " + refused
        + " could not be sent just now; we will try again the next time the game is opened, or tap \"Get Report "
          "Now!\" to try now.";
    EXPECT_NE(run.log.find(told), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Alert \"Reports Sent!\""), std::string::npos);

    const GameRun next = launch(5);
    const auto all = posts();
    ASSERT_EQ(all.size(), 3u) << next.log;
    EXPECT_EQ(learnerOf(all[2]), refused);
    EXPECT_EQ(reportIdOf(all[2]), reportIdOf(sent[1]));
    Rows ended{{accepted, "SENT", "0"}, {refused, "SENT", "1"}};
    std::sort(ended.begin(), ended.end());
    EXPECT_EQ(queryStore(dataFolder(),
                         "SELECT s.firstname, l.status, l.attempts FROM UserEmailLog l "
                         "JOIN Student s ON s.entityId = l.studentId WHERE l.status <> 'QUEUED' "
                         "ORDER BY s.firstname"),
              ended)
        << "both weeks ended, the refused one after one attempt";
}

// A queue whose answer stops inside its headers has not said it took the
// report: each learner's week stays queued with a failed attempt, to go
// again at the next trigger.
TEST_F(ReportSendingFlowsTest, AnAnswerCutOffInItsHeadersLeavesEveryWeekQueued)
{
    const struct {
        const char* name;
        const char* answer;
    } cases[] = {
        {"status-line", "HTTP/1.1 200 OK\r\n"},
        {"header-without-end", "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useFolder(c.name);
        test::RawAnswerServer queue(c.answer);
        pointQueueAt(queue.url());
        subscribe(kAddress);
        endTheWeek();
        const GameRun run = launch(5);
        std::size_t reports = 0;
        for (const std::string& request : queue.received()) {
            reports += request.rfind("POST /123456789012/send-email-report ", 0) == 0 ? 1 : 0;
        }
        // The launch's second trigger (the network found) may come after
        // the first answers and send both again: every send is one attempt.
        EXPECT_GE(reports, 2u) << run.log;
        EXPECT_EQ(reports % 2, 0u);
        const std::string attempts = std::to_string(reports / 2);
        EXPECT_EQ(queryStore(dataFolder(), "SELECT status, attempts FROM UserEmailLog ORDER BY entityId"),
                  (Rows{{"QUEUED", attempts}, {"QUEUED", attempts}}))
            << run.log;
        EXPECT_NE(run.log.find("the answer ended inside its headers"), std::string::npos) << run.log;
    }
}

// The e-mail as it arrives for an address whose token holds '+', '/' and
// '=' in Base64: the unsubscribe page, reading its query as every page
// does, gets the token back whole, and every text of the e-mail reaches
// 4.5:1 against what it is drawn on.
TEST_F(ReportSendingFlowsTest, TheReportsLinkAndTextsServeTheParent)
{
    const std::string address = "a~ab?@example.com";
    const std::string token = Base64::encode(R"({"email":")" + address + R"(", "list": "list-7"})");
    ASSERT_NE(token.find('+'), std::string::npos);
    ASSERT_NE(token.find('/'), std::string::npos);
    pointQueueAt(server.url());
    subscribe(address);
    endTheWeek();
    const GameRun run = launch(3);
    const auto sent = posts();
    ASSERT_EQ(sent.size(), 2u) << run.log;
    for (const auto& post : sent) {
        SCOPED_TRACE(learnerOf(post));
        const auto lines = messageLines(post);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[1], address);
        const std::string html = test::decodeReportHtml(lines[3]);
        const std::string start = std::string("href=\"") + kUnsubscribePage + "?";
        const auto begin = html.find(start);
        ASSERT_NE(begin, std::string::npos) << html;
        const auto end = html.find('"', begin + start.size());
        httplib::Params query;
        httplib::detail::parse_query_text(html.substr(begin + start.size(), end - begin - start.size()), query);
        ASSERT_EQ(query.count("token"), 1u);
        EXPECT_EQ(query.find("token")->second, token);

        const auto texts = test::textsOfEmail(html);
        EXPECT_GE(texts.size(), 10u);
        for (const test::EmailText& text : texts) {
            SCOPED_TRACE("\"" + text.text.substr(0, 60) + "\" in " + text.color + " on " + text.background);
            EXPECT_GE(test::contrastOf(text), 4.5);
        }
    }
}

} // namespace
} // namespace quorvane::reportsendingflows
