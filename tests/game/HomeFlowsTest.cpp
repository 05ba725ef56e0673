// Sessions that start on the home screen, played by touch through the game
// binary: practice, the split screen, the pause panel and the grown-ups'
// gate. Each press is a tap at a point read off a screenshot of the real
// art; what a session did is read from the store and the log afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/foundation/Base64.h"
#include "support/GameRun.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

using flows::errorLines;
using flows::flowFixture;
using flows::GameRun;
using flows::queryStore;
using flows::runGame;
using Rows = std::vector<std::vector<std::string>>;

// Two learners made in a sibling app, Mia the active one: the game imports
// them at launch and logs Mia in, so it opens on the menu rather than on a
// first run's story. Bo is there to be chosen as Mia's opponent.
constexpr const char* kSharedLearners = R"([{"name":"Mia","grade":"G1","active":true,"deleted":false},)"
                                        R"({"name":"Bo","grade":"G1","active":false,"deleted":false}])";
constexpr const char* kSharedListName = "com.quorvane.students";

class HomeFlowsTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        shareLearners(dataHome() / "quorvane-shared");
    }

    std::filesystem::path dataFolder() const { return documentsDirectory() / "game"; }
    // Where the game finds the learner list shared between sibling apps.
    std::filesystem::path dataHome() const { return temporaryDirectory() / "data-home"; }

    // Plays a fixture of tests/fixtures/flows on a seeded game for so many
    // seconds of game time, and checks that it ended well with no error.
    GameRun play(const std::string& fixture, int seed, int seconds)
    {
        GameRun run = runGame(
            dataFolder(),
            {"--seed", std::to_string(seed), "--taps", flowFixture(fixture), "--seconds", std::to_string(seconds)},
            dataHome());
        std::printf("%s: %.1f s of wall time\n", fixture.c_str(), run.seconds);
        RecordProperty("wall_seconds", std::to_string(run.seconds));
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(errorLines(run.log), std::vector<std::string>{}) << run.log;
        return run;
    }

    Rows query(const std::string& sql) const { return queryStore(dataFolder(), sql); }

    static bool logHas(const GameRun& run, const std::string& text) { return run.log.find(text) != std::string::npos; }

    // The screens entered, in order, as every screen logs its entering.
    static std::vector<std::string> screensEntered(const GameRun& run)
    {
        static const std::string marker = "ENTERING the scene: ";
        std::vector<std::string> screens;
        std::istringstream lines(run.log);
        for (std::string line; std::getline(lines, line);) {
            const auto at = line.find(marker);
            if (at != std::string::npos) {
                const std::string rest = line.substr(at + marker.size());
                screens.push_back(rest.substr(0, rest.find(' ')));
            }
        }
        return screens;
    }

private:
    static void shareLearners(const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / (std::string(kSharedListName) + ".pasteboard"));
        out << R"({"name":")" << kSharedListName << R"(","persistent":true,"items":{")" << kSharedListName << R"(":")"
            << Base64::encode(kSharedLearners) << R"("}})";
    }
};

// Practice from the menu: the round to its end is stored as ended with its
// answers, the result screen shows, a new board follows, and its pause
// panel's Exit goes back to the menu.
TEST_F(HomeFlowsTest, PracticeIsPlayedToItsResultAndLeftForTheMenu)
{
    const GameRun run = play("practice-from-home.taps", 7, 139);
    EXPECT_EQ(query("SELECT equation, result FROM GameLog ORDER BY entityId"),
              (Rows{{"5-2", "1"}, {"1+2", "1"}, {"8-2", "0"}}));
    // The round played, then the board that followed it, left unplayed.
    EXPECT_EQ(query("SELECT status, totalCandiesCollected FROM GamePlay ORDER BY entityId"),
              (Rows{{"PLAY_ENDED", "2"}, {"IN_PROGRESS", "0"}}));
    EXPECT_EQ(screensEntered(run),
              (std::vector<std::string>{"Home", "VortleScene", "DefaultResultLayer", "VortleScene", "ButtonsPanelScene",
                                        "Home"}));
}

// Paused, resumed and paused again, then left by Exit: the round stays open
// (it is neither ended nor counted), with the answers given before leaving.
TEST_F(HomeFlowsTest, ARoundLeftFromThePausePanelStaysOpenWithItsAnswers)
{
    const GameRun run = play("pause-resume-exit.taps", 7, 29);
    EXPECT_EQ(query("SELECT equation, result FROM GameLog ORDER BY entityId"), (Rows{{"5-2", "1"}, {"1+2", "1"}}));
    EXPECT_EQ(query("SELECT status, totalCandiesCollected, endDate IS NULL FROM GamePlay"),
              (Rows{{"IN_PROGRESS", "0", "1"}}));
    EXPECT_EQ(query("SELECT firstname, totalCandies FROM Student ORDER BY entityId"),
              (Rows{{"Mia", "0"}, {"Bo", "0"}}));
    EXPECT_EQ(screensEntered(run),
              (std::vector<std::string>{"Home", "VortleScene", "ButtonsPanelScene", "ButtonsPanelScene", "Home"}));
}

// A sibling app's list that cannot be taken at the next start, caught
// half-written or holding more learners than any list may: Mia's round
// stays with its answers, the sibling's file is left exactly as it is (it
// used to be renamed away under the sibling's feet), and the parent's log
// says why in one line.
TEST_F(HomeFlowsTest, ASiblingsListThatCannotBeTakenLeavesMiasRoundAndTheFileAlone)
{
    const std::filesystem::path sharedFolder = dataHome() / "quorvane-shared";
    const std::filesystem::path listFile = sharedFolder / (std::string(kSharedListName) + ".pasteboard");
    const auto pasteboardOf = [](const std::string& list) {
        return std::string(R"({"name":")") + kSharedListName + R"(","persistent":true,"items":{")" + kSharedListName
            + R"(":")" + Base64::encode(list) + R"("}})";
    };
    std::string manyNames = "[";
    for (int n = 0; n < 150000; ++n) {
        manyNames += (n == 0 ? R"({"name":"k)" : R"(,{"name":"k)") + std::to_string(n) + R"("})";
    }
    manyNames += "]";
    const std::string whole = pasteboardOf(kSharedLearners);
    const struct {
        const char* name;
        std::string file;
        std::string said;
    } lists[] = {
        {"caught half-written", whole.substr(0, whole.size() / 2), "read again next time"},
        {"150,000 short names", pasteboardOf(manyNames), "more than 12000 learners"},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        std::filesystem::remove_all(dataFolder());
        {
            std::ofstream(listFile, std::ios::binary | std::ios::trunc) << whole;
        }
        play("pause-resume-exit.taps", 7, 29);
        {
            std::ofstream(listFile, std::ios::binary | std::ios::trunc) << list.file;
        }

        const GameRun next = runGame(dataFolder(), {"--seed", "7", "--seconds", "5"}, dataHome());
        EXPECT_EQ(next.exitCode, 0) << next.log;
        EXPECT_EQ(query("SELECT firstname FROM Student ORDER BY entityId"), (Rows{{"Mia"}, {"Bo"}}));
        EXPECT_EQ(query("SELECT equation, result FROM GameLog ORDER BY entityId"), (Rows{{"5-2", "1"}, {"1+2", "1"}}));
        std::ifstream in(listFile, std::ios::binary);
        const std::string after{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(after == list.file) << "the sibling's file is not touched";
        EXPECT_EQ(
            std::distance(std::filesystem::directory_iterator(sharedFolder), std::filesystem::directory_iterator()), 1)
            << "nothing renamed beside it";
        std::size_t told = 0;
        std::istringstream lines(next.log);
        for (std::string line; std::getline(lines, line);) {
            told += line.find(listFile.string()) != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(told, 1u) << next.log;
        EXPECT_TRUE(logHas(next, list.said)) << next.log;
        EXPECT_FALSE(logHas(next, R"("name":"k1")")) << "the list itself is not printed";
    }
}

// The grown-ups' buttons: reports opens the parents' screen where there is
// one (today none is registered, and the menu stays); "Rate us!" in the
// settings opens the gate, where a wrong code only shakes the boxes and the
// right one lets the grown-up through to the store's review page.
TEST_F(HomeFlowsTest, TheGrownUpsGateLetsOnlyTheRightCodeThrough)
{
    struct Case {
        const char* fixture;
        bool passed;
    };
    for (const Case& c : {Case{"grown-ups-wrong-code.taps", false}, Case{"grown-ups-right-code.taps", true}}) {
        SCOPED_TRACE(c.fixture);
        std::filesystem::remove_all(dataFolder());
        const GameRun run = play(c.fixture, 7, 15);
        EXPECT_TRUE(logHas(run, "Home: no ParentScene screen is registered"));
        EXPECT_EQ(screensEntered(run),
                  (std::vector<std::string>{"Home", "ButtonsPanelScene", "Home", "NumericParentalGateScene"}));
        EXPECT_EQ(logHas(run, "Store review page of app"), c.passed);
    }
}

// The split screen from the menu: Bo chosen as Mia's opponent by touch, both
// halves tapped, each learner's answers stored in a round of their own,
// ended, and the two-player result shown.
TEST_F(HomeFlowsTest, ASplitScreenRoundStoresEachHalfForItsLearner)
{
    const GameRun run = play("split-screen-from-home.taps", 7, 108);
    const std::string byLearner = "SELECT s.firstname, l.equation, l.result FROM GameLog l"
                                  " JOIN GamePlaySkill k ON l.gamePlaySkill = k.pk JOIN GamePlay p ON k.gamePlay = p.pk"
                                  " JOIN Student s ON p.student = s.pk ORDER BY l.entityId";
    EXPECT_EQ(query(byLearner), (Rows{{"Bo", "8-2", "1"}, {"Bo", "1+2", "1"}, {"Mia", "10-2", "0"}}));
    EXPECT_EQ(query("SELECT s.firstname, p.status, p.totalCandiesCollected FROM GamePlay p"
                    " JOIN Student s ON p.student = s.pk ORDER BY s.firstname"),
              (Rows{{"Bo", "PLAY_ENDED", "2"}, {"Mia", "PLAY_ENDED", "0"}}));
    EXPECT_EQ(screensEntered(run),
              (std::vector<std::string>{"Home", "VortleScene", "VortleScene", "SelectUserLayer", "VortleScene",
                                        "VortleScene", "MultiPlayerResultLayer", "MultiPlayerResultLayer"}));
}

} // namespace
} // namespace quorvane
