// What the parents' pages tell a parent, reached by touch from the home
// screen through the game binary. The learner is Mia of a sibling app's
// list, in Grade 3 (the earlier grades' skills switched off), who has
// played: one answer wrong in "Add within 100" (one skill type at -10, the
// other untouched at 100), "Add within 1000" started with -10 alone, and
// five skills done well. The game runs in India, where the Subscribe tab
// is, with a parent's address subscribed and the queue a loopback fake.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Image.h"
#include "platform/foundation/Base64.h"
#include "support/GameRun.h"
#include "support/ImageDifference.h"
#include "support/LoopbackServer.h"
#include "support/ReportMessage.h"
#include "support/ScopedTimeZone.h"
#include "support/TestEnvironment.h"

// A namespace of its own: the unity build joins this file with the other flows.
namespace quorvane::parentspages {
namespace {

using flows::errorLines;
using flows::flowFixture;
using flows::GameRun;
using flows::runGame;
using flows::shellQuoted;

constexpr const char* kGradeThree = R"([{"name":"Mia","grade":"G3","active":true,"deleted":false}])";
constexpr const char* kSupport = "help@example.org";
constexpr const char* kPrivacyPage = "https://www.example.org/our-privacy";
constexpr const char* kAccount = "123456789012";

// Mia's skill types: the first of "Add within 100" and of "Add within 1000"
// at -10 after a wrong answer, the second of "Add within 100" untouched at
// 100; five skills completed at 90.
constexpr const char* kMiasProgress = R"(
UPDATE StudentSkillSummary SET status = 'IN_PROGRESS', accuracy = CASE WHEN entityId = (
    SELECT min(ss.entityId) FROM StudentSkillSummary ss JOIN SkillType st ON st.pk = ss.skillType
    JOIN Skill s ON s.pk = st.skill WHERE s.code = 'ADD_100') THEN -10 ELSE 100 END
WHERE skillType IN (SELECT st.pk FROM SkillType st JOIN Skill s ON s.pk = st.skill WHERE s.code = 'ADD_100');
UPDATE StudentSkillSummary SET status = 'COMPLETED', accuracy = 90
WHERE skillType IN (SELECT st.pk FROM SkillType st JOIN Skill s ON s.pk = st.skill
                    WHERE s.code IN ('SUB_100', 'MUL_2_5_10', 'MUL_3_4', 'DIV_2_5_10', 'SUB_1000'));
UPDATE StudentSkillSummary SET status = 'IN_PROGRESS', accuracy = -10 WHERE entityId = (
    SELECT min(ss.entityId) FROM StudentSkillSummary ss JOIN SkillType st ON st.pk = ss.skillType
    JOIN Skill s ON s.pk = st.skill WHERE s.code = 'ADD_1000');)";

class ParentsPagesFlowsTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        flows::shareLearners(dataHome() / "quorvane-shared", kGradeThree);
        writeDeployment(kSupport);
        const nlohmann::json subscriptions = {
            {"subscriptions", {{{"email", "parent@example.com"}, {"offer", true}, {"isSynced", 1}}}}};
        std::ofstream(dataFolder() / "UserDefaults.json")
            << nlohmann::json{{"EmailSubscriptions", subscriptions.dump()}}.dump();
        // A first launch makes Mia's store; then her rounds are written in.
        const GameRun first = runGame(dataFolder(), {"--seconds", "1"}, dataHome());
        ASSERT_EQ(first.exitCode, 0) << first.log;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dataFolder() / "quorvane-model.sqlite").string().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, kMiasProgress, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    std::filesystem::path dataFolder() const { return documentsDirectory() / "game"; }
    std::filesystem::path dataHome() const { return temporaryDirectory() / "data-home"; }

    void writeDeployment(const std::string& supportAddress) const
    {
        std::filesystem::create_directories(dataFolder());
        std::ofstream(dataFolder() / "deployment.json") << nlohmann::json{
            {"queueEndpoint", server.url()},    {"queueAccount", kAccount},      {"groupingId", "1234"},
            {"supportAddress", supportAddress}, {"unsubscribeListId", "list-7"}, {"privacyPolicyUrl", kPrivacyPage},
            {"requestTimeoutSeconds", 5}}.dump();
    }

    GameRun play(const std::string& fixture, int seconds, const std::vector<std::string>& more = {},
                 const std::string& environment = {})
    {
        std::vector<std::string> arguments{
            "--seed", "7", "--taps", flowFixture(fixture), "--seconds", std::to_string(seconds)};
        arguments.insert(arguments.end(), more.begin(), more.end());
        GameRun run = runGame(dataFolder(), arguments, dataHome(), environment);
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(errorLines(run.log), std::vector<std::string>{}) << run.log;
        return run;
    }

    // What the Report tab said it shows, section by section.
    static std::vector<std::string> reportLines(const GameRun& run)
    {
        static const std::string marker = "The report shows ";
        std::vector<std::string> found;
        std::istringstream lines(run.log);
        for (std::string line; std::getline(lines, line);) {
            if (const auto at = line.find(marker); at != std::string::npos) {
                found.push_back(line.substr(at + marker.size()));
            }
        }
        return found;
    }

    std::optional<std::string> clipboard() const
    {
        std::ifstream file(dataHome() / "quorvane-shared" / "general.pasteboard");
        const auto pasteboard = nlohmann::json::parse(file, nullptr, false);
        if (!pasteboard.is_object()) {
            return std::nullopt;
        }
        return Base64::decode(pasteboard["items"].value("public.utf8-plain-text", ""));
    }

    LoopbackServer server;

private:
    test::ScopedTimeZone timeZone{"Asia/Kolkata"};
};

// The figure beside a skill is its score, held within 0 to 100: one wrong
// answer reads "Score 45%", not a share "correct", and -10 shows no figure.
TEST_F(ParentsPagesFlowsTest, TheReportTabShowsEachFigureAsAScoreWithinNoughtAndAHundred)
{
    const GameRun run = play("report-doing-well-open.taps", 5);
    const auto lines = reportLines(run);
    ASSERT_EQ(lines.size(), 3u) << run.log;
    EXPECT_EQ(lines[0],
              "\"Doing Well In\": Subtraction; Subtract within 100 (Score 90%); Subtract within 1000 (Score 90%); "
              "Multiplication; Times tables of 2, 5 and 10 (Score 90%); Times tables of 3 and 4 (Score 90%); "
              "Division; Divide by 2, 5 and 10 (Score 90%)");
    EXPECT_EQ(lines[1], "\"Struggling In\": Addition; Add within 100 (Score 45%); Add within 1000");
    EXPECT_EQ(lines[2].find('%'), std::string::npos) << "nothing started, no figure";
}

// With "Doing Well In" open the lists run longer than the card: they end
// on it, scrolled within it, and never run over its edge to the window's.
TEST_F(ParentsPagesFlowsTest, TheReportTabsListsStayOnTheirCard)
{
    const struct {
        const char* device;
        double width;
        double height;
    } devices[] = {{"tablet", 1024.0, 768.0}, {"phone", 1136.0, 640.0}};
    for (const auto& device : devices) {
        SCOPED_TRACE(device.device);
        const auto shot = temporaryDirectory() / (std::string(device.device) + ".png");
        play("report-doing-well-open.taps", 5, {"--device", device.device, "--screenshot", shot.string()});
        const auto image = Image::loadFile(shot);
        ASSERT_TRUE(image && !image->isEmpty());
        const double scale = image->getWidth() / device.width;
        // From just above the card's bottom edge (0.966 of the view down)
        // to the window's: no pixel of a section's green, orange or grey.
        constexpr int kSections[][3] = {{24, 173, 144}, {255, 163, 82}, {206, 212, 217}};
        constexpr double kTolerance = 20.0;
        int sectionPixels = 0;
        for (double y = 0.955 * device.height; y < device.height; y += 1.0) {
            for (const double share : {0.3, 0.5, 0.8}) {
                const Color c =
                    image->getPixel(static_cast<int>(share * device.width * scale), static_cast<int>(y * scale));
                for (const auto& section : kSections) {
                    if (std::abs(c.r * 255.0 - section[0]) <= kTolerance
                        && std::abs(c.g * 255.0 - section[1]) <= kTolerance
                        && std::abs(c.b * 255.0 - section[2]) <= kTolerance) {
                        ++sectionPixels;
                    }
                }
            }
        }
        EXPECT_EQ(sectionPixels, 0);
    }
}

// The e-mail a parent asks for: the same scores, and skills switched off by
// the learner's grade kept apart from those waiting along the adventure.
TEST_F(ParentsPagesFlowsTest, TheReportEmailShowsScoresAndKeepsSwitchedOffSkillsApart)
{
    const GameRun run = play("report-now-grade-three.taps", 11);
    std::vector<LoopbackServer::Received> posts;
    for (const auto& request : server.received()) {
        if (request.method == "POST") {
            posts.push_back(request);
        }
    }
    ASSERT_EQ(posts.size(), 1u) << run.log;
    std::istringstream body(posts[0].params.find("MessageBody")->second);
    std::vector<std::string> lines;
    for (std::string line; std::getline(body, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 4u);
    const std::string html = test::decodeReportHtml(lines[3]);
    EXPECT_NE(html.find("Add within 100 <span"), std::string::npos) << html;
    EXPECT_NE(html.find("&middot; Score 45%</span>"), std::string::npos) << html;
    EXPECT_EQ(html.find("correct"), std::string::npos) << html;
    EXPECT_EQ(html.find("-10"), std::string::npos) << html;
    const auto waiting = html.find("Skills waiting further along the adventure.");
    const auto off = html.find(">Switched off<");
    ASSERT_NE(waiting, std::string::npos);
    ASSERT_NE(off, std::string::npos) << html;
    ASSERT_LT(waiting, off);
    const std::string waitingList = html.substr(waiting, off - waiting);
    const std::string offList = html.substr(off);
    EXPECT_EQ(waitingList.find("Add within 5"), std::string::npos) << waitingList;
    EXPECT_NE(waitingList.find(">Times tables of 6, 7, 8, 9<"), std::string::npos) << waitingList;
    EXPECT_NE(offList.find(">Add within 5, 10, 20<"), std::string::npos) << offList;
    EXPECT_NE(offList.find(">Subtract within 5, 10, 20<"), std::string::npos) << offList;
}

// With nothing on the computer to open a link (no xdg-open on PATH), the
// parent is told, with the deployment's address or page, and can copy it.
TEST_F(ParentsPagesFlowsTest, ALinkNothingOpensTellsTheParentWhatToCopy)
{
    std::filesystem::create_directories(temporaryDirectory() / "no-opener");
    const std::string noOpener = "PATH=" + shellQuoted((temporaryDirectory() / "no-opener").string());
    const struct {
        const char* fixture;
        std::string alert;
        std::string copied;
    } cases[] = {
        {"support-write-to-us.taps",
         std::string("Alert \"No Mail Program\": No mail program opened. Please write to ") + kSupport + ".", kSupport},
        {"subscribe-privacy-policy.taps",
         std::string("Alert \"Link Not Opened\": No browser opened the page. Copy the link into your browser: ")
             + kPrivacyPage,
         kPrivacyPage},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.fixture);
        const GameRun run = play(entry.fixture, 13, {}, noOpener);
        EXPECT_NE(run.log.find("xdg-open is not installed"), std::string::npos) << run.log;
        EXPECT_NE(run.log.find(entry.alert + "\n"), std::string::npos) << run.log;
        EXPECT_EQ(clipboard(), entry.copied) << "the alert's copy button";
    }
}

// The home screen's contact line names the deployment's support address,
// the one the Support page names: another deployment, another line.
TEST_F(ParentsPagesFlowsTest, TheHomeScreenNamesTheDeploymentsSupportAddress)
{
    std::vector<Image> lines;
    for (const std::string address : {kSupport, "parents-help@school.example.net"}) {
        writeDeployment(address);
        const auto shot = temporaryDirectory() / (address + ".png");
        const GameRun run = runGame(dataFolder(), {"--seconds", "4", "--screenshot", shot.string()}, dataHome());
        ASSERT_EQ(run.exitCode, 0) << run.log;
        const auto image = Image::loadFile(shot);
        ASSERT_TRUE(image && !image->isEmpty());
        // The contact line stands a sixth of the view above its bottom.
        const int scale = image->getWidth() / 1024;
        lines.push_back(image->subImage(0, (640 - 24) * scale, image->getWidth(), 48 * scale));
    }
    EXPECT_GT(test::differingShare(lines[0], lines[1], 16), 0.01) << "the same line for two addresses";
}

} // namespace
} // namespace quorvane::parentspages
