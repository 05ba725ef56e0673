// The weekly progress reports sent from the two result screens, reached by
// touch from the home screen through the game binary. The game's queue is
// a loopback fake (a deployment.json in the data folder points at it); the
// parent subscribed earlier and the week's log record is almost a week old,
// so the launch does not send yet and the result screen's trigger does.
// The solo round also ends a skill that the week's earlier rounds brought
// to its goal, which the analytics clients hear of.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Base64.h"
#include "support/GameRun.h"
#include "support/LoopbackServer.h"
#include "support/ScopedTimeZone.h"
#include "support/TestEnvironment.h"

// A namespace of its own: the unity build joins this file with the other flows.
namespace quorvane::emailflows {
namespace {

using flows::errorLines;
using flows::flowFixture;
using flows::GameRun;
using flows::queryStore;
using flows::runGame;
using flows::shareLearners;
using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kIndianZone = "Asia/Kolkata";
constexpr const char* kAddress = "parent@example.com";
constexpr const char* kAccount = "123456789012";
constexpr double kWeek = 604800.0;
// How much of the week is left when the session starts: more than the
// launch takes, less than the game time before the result screen.
constexpr double kLeftOfTheWeek = 60.0;

class EmailReportFlowsTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        shareLearners(dataHome() / "quorvane-shared");
        std::filesystem::create_directories(dataFolder());
        std::ofstream(dataFolder() / "deployment.json")
            << nlohmann::json{{"queueEndpoint", server.url()}, {"queueAccount", kAccount},
                              {"groupingId", "1234"},          {"supportAddress", "help@example.org"},
                              {"unsubscribeListId", "list-7"}, {"requestTimeoutSeconds", 5}}
                   .dump();
        subscribeAndAgeTheWeek();
    }

    std::filesystem::path dataFolder() const { return documentsDirectory() / "game"; }
    std::filesystem::path dataHome() const { return temporaryDirectory() / "data-home"; }

    GameRun play(const std::string& fixture, int seed, int seconds)
    {
        GameRun run = runGame(
            dataFolder(),
            {"--seed", std::to_string(seed), "--taps", flowFixture(fixture), "--seconds", std::to_string(seconds)},
            dataHome());
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(errorLines(run.log), std::vector<std::string>{}) << run.log;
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
    // Outside India the launch forgets every subscription (the reports
    // are offered there only).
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
        ASSERT_EQ(logRows(), (Rows{{"QUEUED", kAddress, "0"}})) << first.log;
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
    // Each acceptance ends the week and starts the next: one queued row is left.
    EXPECT_EQ(logRows(), (Rows{{"SENT", kAddress, "0"}, {"SENT", kAddress, "0"}, {"QUEUED", kAddress, "0"}}));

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
    EXPECT_EQ(logRows(), (Rows{{"SENT", kAddress, "0"}, {"SENT", kAddress, "0"}, {"QUEUED", kAddress, "0"}}));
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
    EXPECT_NE(
        run.log.find("The address shared by a sibling app (40012 bytes) is not signed up: The address is too long"),
        std::string::npos)
        << run.log.substr(0, 4000);
    EXPECT_EQ(run.log.find(std::string(64, 'a')), std::string::npos) << "the shared text in the log";
    // The parent's own subscription is untouched, and nothing was signed up.
    std::ifstream defaults(dataFolder() / "UserDefaults.json");
    const auto stored = nlohmann::json::parse(defaults, nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_NE(stored.value("EmailSubscriptions", "").find(kAddress), std::string::npos);
    EXPECT_EQ(logRows(), (Rows{{"QUEUED", kAddress, "0"}}));
    EXPECT_TRUE(server.received().empty());
}

} // namespace
} // namespace quorvane::emailflows
