// The weekly progress reports sent from the two result screens, reached by
// touch from the home screen through the game binary. The game's queue is
// a loopback fake (a deployment.json in the data folder points at it); the
// parent subscribed earlier and the week's log record is almost a week old,
// so the launch does not send yet and the result screen's trigger does.
// The solo round also ends a skill that the week's earlier rounds brought
// to its goal, which the analytics clients hear of.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "FlowTest.h"
#include "parents/DeploymentSettings.h"
#include "platform/foundation/Base64.h"
#include "support/LoopbackServer.h"
#include "support/ReportMessage.h"
#include "support/ScopedTimeZone.h"

// A namespace of its own: the unity build joins this file with the other flows.
namespace quorvane::emailflows {
namespace {

using flows::errorLines;
using flows::FlowTest;
using flows::GameRun;
using flows::queryStore;
using flows::runGame;

constexpr const char* kIndianZone = "Asia/Kolkata";
constexpr const char* kAddress = "parent@example.com";
constexpr const char* kAccount = "123456789012";
constexpr const char* kUnsubscribePage = "https://mail.example.org/lists/stop";
constexpr double kWeek = 604800.0;
// How much of the week is left when the session starts: more than the
// launch takes, less than the game time before the result screen.
constexpr double kLeftOfTheWeek = 60.0;
// How long ago a week a test ends has ended: the earlier launch stamped its
// weeks on its game clock, which runs ahead of the wall clock, so a week
// ended just now could still be a moment short of its end for the next
// launch (one of the two learners' reports then stayed behind).
constexpr double kPastTheWeek = 60.0;

class EmailReportFlowsTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        std::filesystem::create_directories(dataFolder());
        writeDeployment(5);
        subscribeAndAgeTheWeek();
    }

    void writeDeployment(double requestTimeoutSeconds) const
    {
        std::ofstream(dataFolder() / "deployment.json") << nlohmann::json{
            {"queueEndpoint", server.url()},
            {"queueAccount", kAccount},
            {"groupingId", "1234"},
            {"supportAddress", "help@example.org"},
            {"unsubscribeListId", "list-7"},
            {"unsubscribeUrl", kUnsubscribePage},
            {"requestTimeoutSeconds", requestTimeoutSeconds}}.dump();
    }

    GameRun play(const std::string& fixture, int seed, int seconds)
    {
        GameRun run = FlowTest::play(fixture, seed, seconds);
        EXPECT_EQ(run.log.find(kAddress), std::string::npos) << "an address in the log";
        return run;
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

    static std::vector<std::string> linesOf(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    Rows logRows() const
    {
        return queryStore(dataFolder(), "SELECT status, email, attempts FROM UserEmailLog ORDER BY entityId");
    }

    // Each learner's records: status, attempts and the learner's first name.
    Rows learnerRows() const
    {
        return queryStore(dataFolder(),
                          "SELECT l.status, l.attempts, s.firstname FROM UserEmailLog l "
                          "JOIN Student s ON s.entityId = l.studentId ORDER BY l.entityId");
    }

    // The week's last minute passes and a minute more, so the next launch sends.
    void endTheWeek() const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dataFolder() / "quorvane-model.sqlite").string().c_str(), &db), SQLITE_OK);
        const std::string sql = "UPDATE UserEmailLog SET queuedTime = queuedTime - "
            + std::to_string(kLeftOfTheWeek + kPastTheWeek) + " WHERE status = 'QUEUED'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // A launch of the game and nothing else.
    GameRun launch(int seconds) const
    {
        GameRun run = runGame(dataFolder(), {"--seconds", std::to_string(seconds)}, dataHome());
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(errorLines(run.log), std::vector<std::string>{}) << run.log;
        return run;
    }

    // The learner a report message is about (the subject's last word).
    static std::string learnerOf(const LoopbackServer::Received& post)
    {
        const auto found = post.params.find("MessageBody");
        const auto lines = linesOf(found == post.params.end() ? std::string() : found->second);
        return lines.size() < 3 ? std::string("<no subject>") : lines[2].substr(lines[2].rfind(' ') + 1);
    }

    static std::string reportIdOf(const LoopbackServer::Received& post)
    {
        const auto found = post.params.find("MessageAttribute.1.Value.StringValue");
        return found == post.params.end() ? std::string("<no id>") : found->second;
    }

    // Mia's earlier rounds this week: five of one subtraction skill type
    // (SUB_10's, reference id 202), five right answers each, as many as the
    // skill asks. A skill is judged at the end of a round of its type; the
    // practice board asks that type too and this round answers none of it
    // wrong.
    void giveMiaEarlierRounds() const
    {
        const std::string sql = R"(
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5)
INSERT INTO GamePlay (entityId, startDate, endDate, duration, status, totalCandiesCollected, isSynced, student)
SELECT i, strftime('%s', 'now') - 7200 + 300 * i, strftime('%s', 'now') - 7080 + 300 * i, 120, 'PLAY_ENDED', 5, 0,
       s.pk FROM n, Student s WHERE s.login = 'mia';
INSERT INTO GamePlaySkill (entityId, totalCorrectAnswers, totalWrongAnswers, correctAnswers, wrongAnswers, accuracy,
                           speed, isSynced, gamePlay, skillType, student)
SELECT gp.entityId, 5, 5, 5, 0, 100.0, 2.5, 0, gp.pk, st.pk, gp.student FROM GamePlay gp, SkillType st
WHERE st.entityId = 202;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4)
INSERT INTO GameLog (entityId, equation, desiredAnswer, result, duration, isSynced, gamePlaySkill, student, skillType)
SELECT 5 * (gps.entityId - 1) + i + 1, '9-4', '5', 1, 3, 0, gps.pk, gps.student, gps.skillType FROM n, GamePlaySkill gps;
COMMIT;)";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dataFolder() / "quorvane-model.sqlite").string().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        ASSERT_EQ(queryStore(dataFolder(), "SELECT count(*) FROM GameLog"), (Rows{{"25"}}));
    }

    // The properties of every event of this name a recording client logged.
    std::vector<nlohmann::json> eventsNamed(const std::string& service, const std::string& name) const
    {
        std::vector<nlohmann::json> found;
        std::ifstream in(dataFolder() / "services" / (service + ".log"));
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
            if (parsed.is_object() && parsed.value("name", "") == name) {
                found.push_back(parsed["properties"]);
            }
        }
        return found;
    }

    LoopbackServer server;

private:
    // The weekly run goes only in India; elsewhere the subscription is
    // kept and its week waits.
    test::ScopedTimeZone timeZone{kIndianZone};

    // A first short session stores the subscription's week; then the
    // parent's subscription is in the settings and the week nearly over.
    void subscribeAndAgeTheWeek()
    {
        const nlohmann::json subscriptions = {
            {"subscriptions", {{{"email", kAddress}, {"offer", true}, {"isSynced", 1}}}}};
        std::ofstream(dataFolder() / "UserDefaults.json")
            << nlohmann::json{{"EmailSubscriptions", subscriptions.dump()}}.dump();
        const GameRun first = runGame(dataFolder(), {"--seconds", "1"}, dataHome());
        ASSERT_EQ(first.exitCode, 0) << first.log;
        // A week for each learner.
        ASSERT_EQ(logRows(), (Rows{{"QUEUED", kAddress, "0"}, {"QUEUED", kAddress, "0"}})) << first.log;
        ASSERT_TRUE(posts().empty());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dataFolder() / "quorvane-model.sqlite").string().c_str(), &db), SQLITE_OK);
        const std::string sql = "UPDATE UserEmailLog SET queuedTime = queuedTime - "
            + std::to_string(kWeek - kLeftOfTheWeek) + " WHERE status = 'QUEUED'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
};

TEST_F(EmailReportFlowsTest, TheSoloResultScreenSendsTheWeeksReports)
{
    giveMiaEarlierRounds();
    const GameRun run = play("practice-from-home.taps", 7, 141);
    const auto sent = posts();
    ASSERT_EQ(sent.size(), 2u) << "one report per learner: " << run.log;
    for (const auto& post : sent) {
        EXPECT_EQ(post.path, std::string("/") + kAccount + "/send-email-report");
        const auto lines = linesOf(post.params.find("MessageBody")->second);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[1], kAddress);
    }
    // Sent from the result screen, not at launch.
    const std::string log = run.log;
    EXPECT_LT(log.find("ENTERING the scene: DefaultResultLayer"), log.find("POST 127.0.0.1/"));
    // Each acceptance ends its learner's week and starts the next.
    EXPECT_EQ(
        logRows(),
        (Rows{{"SENT", kAddress, "0"}, {"SENT", kAddress, "0"}, {"QUEUED", kAddress, "0"}, {"QUEUED", kAddress, "0"}}));

    // With the week's earlier right answers, this round's end completes the
    // skill: both analytics clients hear it with the round's measures.
    for (const char* service : {"engagement-analytics", "product-analytics"}) {
        EXPECT_EQ(
            eventsNamed(service, "Skill Completed"),
            (std::vector<nlohmann::json>{
                {{"Accuracy", "100"}, {"App", "Numblewick"}, {"AppCode", "nw1"}, {"Speed", "1.7307692307692308"}}}))
            << service;
    }
}

TEST_F(EmailReportFlowsTest, TheTwoPlayerResultScreenSendsTheWeeksReports)
{
    const GameRun run = play("split-screen-from-home.taps", 7, 108);
    // Both halves of the result show their stars at once: one run of
    // reports, not one per half.
    ASSERT_EQ(posts().size(), 2u) << run.log;
    const std::string log = run.log;
    EXPECT_LT(log.find("ENTERING the scene: MultiPlayerResultLayer"), log.find("POST 127.0.0.1/"));
    EXPECT_EQ(
        logRows(),
        (Rows{{"SENT", kAddress, "0"}, {"SENT", kAddress, "0"}, {"QUEUED", kAddress, "0"}, {"QUEUED", kAddress, "0"}}));
}

// A sibling app shares the parent's address in a file outside the data
// folder, so a text there that crashes the check crashes every launch.
TEST_F(EmailReportFlowsTest, ALongAddressSharedByASiblingAppIsSkippedAtLaunch)
{
    const std::string name = "com.quorvane.user.email";
    const std::string shared = std::string(40000, 'a') + "@example.com";
    std::ofstream(dataHome() / "quorvane-shared" / (name + ".pasteboard"))
        << R"({"name":")" << name << R"(","persistent":true,"items":{")" << name << R"(":")" << Base64::encode(shared)
        << R"("}})";
    const GameRun run = runGame(dataFolder(), {"--seconds", "1"}, dataHome());
    ASSERT_EQ(run.exitCode, 0) << run.log.substr(0, 4000);
    EXPECT_EQ(errorLines(run.log), std::vector<std::string>{});
    // Refused by its size before it is read: no address is that long.
    const auto file = dataHome() / "quorvane-shared" / (name + ".pasteboard");
    const std::string refused = file.string() + " holds " + std::to_string(std::filesystem::file_size(file))
        + " bytes, more than 16724 its values may take";
    EXPECT_NE(run.log.find(refused), std::string::npos) << run.log.substr(0, 4000);
    EXPECT_EQ(run.log.find(std::string(64, 'a')), std::string::npos) << "the shared text in the log";
    // The parent's own subscription is untouched, and nothing was signed up.
    std::ifstream defaults(dataFolder() / "UserDefaults.json");
    const auto stored = nlohmann::json::parse(defaults, nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_NE(stored.value("EmailSubscriptions", "").find(kAddress), std::string::npos);
    EXPECT_EQ(logRows(), (Rows{{"QUEUED", kAddress, "0"}, {"QUEUED", kAddress, "0"}}));
    EXPECT_TRUE(server.received().empty());
}

// The unsubscribe link of every report names the deployment's list and
// page, not built-in ones.
TEST_F(EmailReportFlowsTest, TheReportsUnsubscribeLinkIsTheDeployments)
{
    endTheWeek();
    const GameRun run = launch(3);
    const auto sent = posts();
    ASSERT_EQ(sent.size(), 2u) << run.log;
    const std::string token = Base64::encode(std::string(R"({"email":")") + kAddress + R"(", "list": "list-7"})");
    for (const auto& post : sent) {
        SCOPED_TRACE(learnerOf(post));
        const auto lines = linesOf(post.params.find("MessageBody")->second);
        ASSERT_EQ(lines.size(), 4u);
        const std::string html = test::decodeReportHtml(lines[3]);
        EXPECT_NE(html.find(std::string("href=\"") + kUnsubscribePage + "?token=" + token + "\""), std::string::npos)
            << html;
        EXPECT_EQ(html.find("reports.example.invalid"), std::string::npos);
    }
}

// Answers 200 then 500: the accepted learner's week is over, the refused
// one's stays and goes alone at the next launch, under its first id.
TEST_F(EmailReportFlowsTest, EachLearnersReportIsSettledByItsOwnAnswer)
{
    endTheWeek();
    server.answerInTurn({200, 500}, "POST");
    const GameRun first = launch(5);
    const auto sent = posts();
    ASSERT_EQ(sent.size(), 2u) << first.log;
    const std::string accepted = learnerOf(sent[0]);
    const std::string refused = learnerOf(sent[1]);
    ASSERT_NE(accepted, refused);
    // The first launch made Mia's week, then Bo's.
    const bool miaFirst = learnerRows().at(0).at(2) == "Mia";
    const auto row = [&](const std::string& learner) {
        return std::vector<std::string>{learner == accepted ? "SENT" : "QUEUED", learner == accepted ? "0" : "1",
                                        learner};
    };
    const std::string older = miaFirst ? "Mia" : "Bo";
    const std::string newer = miaFirst ? "Bo" : "Mia";
    EXPECT_EQ(learnerRows(), (Rows{row(older), row(newer), {"QUEUED", "0", accepted}})) << first.log;

    const GameRun second = launch(5);
    const auto all = posts();
    ASSERT_EQ(all.size(), 3u) << "only the refused report goes again: " << second.log;
    EXPECT_EQ(learnerOf(all[2]), refused);
    EXPECT_EQ(reportIdOf(all[2]), reportIdOf(sent[1]));
    EXPECT_NE(reportIdOf(sent[0]), reportIdOf(sent[1]));
    const auto rows = learnerRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][0], "SENT");
    EXPECT_EQ(rows[1][0], "SENT");
    EXPECT_EQ(rows[3], (std::vector<std::string>{"QUEUED", "0", refused}));
}

// The queue takes both reports but the game is killed before it hears back
// (the answers are held past the game's longest wait): the next launch
// sends both again, each with the id of its first send, for the queue's
// consumer to drop.
TEST_F(EmailReportFlowsTest, AReportTakenButNotAnsweredGoesAgainUnderItsFirstId)
{
    endTheWeek();
    writeDeployment(DeploymentSettings::kMaxRequestTimeoutSeconds);
    server.holdAnswerFor(std::chrono::minutes{10});
    flows::GameProcess game(dataFolder(), {"--seconds", "1"}, dataHome());
    ASSERT_TRUE(game.started());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (game.running() && posts().size() < 2 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(game.running()) << "the game waits for the answers";
    game.signal(SIGKILL);
    const GameRun first = game.wait(60.0);
    server.releaseHeldAnswers();
    const auto taken = posts();
    ASSERT_EQ(taken.size(), 2u) << first.log;
    EXPECT_EQ(logRows(), (Rows{{"QUEUED", kAddress, "0"}, {"QUEUED", kAddress, "0"}})) << "nothing was answered";

    writeDeployment(5);
    const GameRun second = launch(5);
    const auto all = posts();
    ASSERT_EQ(all.size(), 4u) << second.log;
    std::map<std::string, std::string> firstIds;
    for (std::size_t i = 0; i < 2; ++i) {
        firstIds[learnerOf(all[i])] = reportIdOf(all[i]);
    }
    for (std::size_t i = 2; i < 4; ++i) {
        SCOPED_TRACE(learnerOf(all[i]));
        EXPECT_EQ(reportIdOf(all[i]), firstIds[learnerOf(all[i])]);
    }
    EXPECT_EQ(firstIds.size(), 2u);
}

// Three taps on "Get Report Now!" in one frame, before the queue can answer
// (a headless frame waits for the answers to what it asked, and they run in
// the next): the first sends one report per learner, the others find the
// button waiting, and the parent is told once.
TEST_F(EmailReportFlowsTest, GetReportNowTappedThreeTimesSendsOnce)
{
    const GameRun run = play("report-now-three-taps.taps", 13, 12);
    EXPECT_NE(run.log.find("\"Get Report Now!\" waits"), std::string::npos) << run.log;
    const auto sent = posts();
    ASSERT_EQ(sent.size(), 2u) << "one report per learner, not one per tap: " << run.log;
    EXPECT_NE(learnerOf(sent[0]), learnerOf(sent[1]));
    const auto told = run.log.find("Alert \"Reports Sent!\"");
    ASSERT_NE(told, std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Alert \"Reports Sent!\"", told + 1), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("\"Get Report Now!\" is back"), std::string::npos) << run.log;
}

} // namespace
} // namespace quorvane::emailflows
