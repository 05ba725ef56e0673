// Sessions that start on the home screen, played by touch through the game
// binary: practice, the split screen, the pause panel and the grown-ups'
// gate. Each press is a tap at a point read off a screenshot of the real
// art; what a session did is read from the store and the log afterwards.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "FlowTest.h"
#include "platform/engine/Image.h"
#include "support/LoopbackServer.h"

namespace quorvane {
namespace {

using flows::FlowTest;
using flows::GameRun;
using flows::kMiaAndBo;
using flows::kSharedListName;
using flows::linesFrom;
using flows::runGame;
using flows::screensEntered;
using flows::sharedListFileText;
using flows::shareLearners;

class HomeFlowsTest : public FlowTest {
protected:
    // With a screenshot path, the last frame is kept there as PNG.
    GameRun play(const std::string& fixture, int seed, int seconds, const std::filesystem::path& screenshot = {})
    {
        if (screenshot.empty()) {
            return FlowTest::play(fixture, seed, seconds);
        }
        return FlowTest::play(fixture, seed, seconds, {"--screenshot", screenshot.string()});
    }

    // Pixels of the tap cue's hand (its skin colour) inside a box of the
    // 1024x768 view, on a frame the game wrote.
    static int handPixels(const std::filesystem::path& frame, int left, int top, int right, int bottom)
    {
        constexpr int kViewWidth = 1024;
        constexpr double kSkin[] = {255.0, 215.0, 176.0};
        constexpr double kTolerance = 14.0;
        const auto image = Image::loadFile(frame);
        if (!image || image->getWidth() <= 0) {
            return -1;
        }
        const double scale = static_cast<double>(image->getWidth()) / kViewWidth;
        int count = 0;
        for (int y = static_cast<int>(top * scale); y < static_cast<int>(bottom * scale); ++y) {
            for (int x = static_cast<int>(left * scale); x < static_cast<int>(right * scale); ++x) {
                const Color c = image->getPixel(x, y);
                if (std::abs(c.r * 255.0 - kSkin[0]) <= kTolerance && std::abs(c.g * 255.0 - kSkin[1]) <= kTolerance
                    && std::abs(c.b * 255.0 - kSkin[2]) <= kTolerance) {
                    ++count;
                }
            }
        }
        return count;
    }
};

// Practice from the menu: the round to its end is stored as ended with its
// answers, the result screen shows, a new board follows, and its pause
// panel's Exit goes back to the menu.
TEST_F(HomeFlowsTest, PracticeIsPlayedToItsResultAndLeftForTheMenu)
{
    const GameRun run = play("practice-from-home.taps", 7, 141);
    EXPECT_EQ(query("SELECT equation, result FROM GameLog ORDER BY entityId"),
              (Rows{{"3+2", "1"}, {"3+2", "1"}, {"8-2", "0"}}));
    // The round played, then the board that followed it, left unplayed.
    EXPECT_EQ(query("SELECT status, totalCandiesCollected FROM GamePlay ORDER BY entityId"),
              (Rows{{"PLAY_ENDED", "2"}, {"IN_PROGRESS", "0"}}));
    EXPECT_EQ(screensEntered(run.log),
              (std::vector<std::string>{"Home", "VortleScene", "DefaultResultLayer", "VortleScene", "ButtonsPanelScene",
                                        "Home"}));
    // Mia's story stands at a cut-scene: the coach teaches on her first
    // practice board and not on the next, one round on, where it only points
    // at the settings button.
    const std::string hello = "Tap cue shown: Hello! Your monster is hungry for candies.";
    const std::string settings = "Tap cue shown: Tap here whenever you want to choose what to practise.";
    const std::vector<std::string> secondBoard = linesFrom(run.log, "ENTERING the scene: DefaultResultLayer");
    const auto has = [](const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(logHas(run, hello));
    EXPECT_FALSE(has(secondBoard, hello)) << "the tutorial again on the second board";
    EXPECT_TRUE(has(secondBoard, settings));
}

// Paused, resumed and paused again, then left by Exit: the round stays open
// (it is neither ended nor counted), with the answers given before leaving.
TEST_F(HomeFlowsTest, ARoundLeftFromThePausePanelStaysOpenWithItsAnswers)
{
    const GameRun run = play("pause-resume-exit.taps", 7, 31);
    EXPECT_EQ(query("SELECT equation, result FROM GameLog ORDER BY entityId"), (Rows{{"3+2", "1"}, {"3+2", "1"}}));
    EXPECT_EQ(query("SELECT status, totalCandiesCollected, endDate IS NULL FROM GamePlay"),
              (Rows{{"IN_PROGRESS", "0", "1"}}));
    EXPECT_EQ(query("SELECT firstname, totalCandies FROM Student ORDER BY entityId"),
              (Rows{{"Mia", "0"}, {"Bo", "0"}}));
    EXPECT_EQ(screensEntered(run.log),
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
    std::string manyNames = "[";
    for (int n = 0; n < 150000; ++n) {
        manyNames += (n == 0 ? R"({"name":"k)" : R"(,{"name":"k)") + std::to_string(n) + R"("})";
    }
    manyNames += "]";
    const std::string whole = sharedListFileText(kMiaAndBo);
    const struct {
        const char* name;
        std::string file;
        std::string said;
    } lists[] = {
        {"caught half-written", whole.substr(0, whole.size() / 2), "read again next time"},
        {"150,000 short names", sharedListFileText(manyNames), "more than 12000 learners"},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        std::filesystem::remove_all(dataFolder());
        {
            std::ofstream(listFile, std::ios::binary | std::ios::trunc) << whole;
        }
        play("pause-resume-exit.taps", 7, 31);
        {
            std::ofstream(listFile, std::ios::binary | std::ios::trunc) << list.file;
        }

        const GameRun next = runGame(dataFolder(), {"--seed", "7", "--seconds", "5"}, dataHome());
        EXPECT_EQ(next.exitCode, 0) << next.log;
        EXPECT_EQ(query("SELECT firstname FROM Student ORDER BY entityId"), (Rows{{"Mia"}, {"Bo"}}));
        EXPECT_EQ(query("SELECT equation, result FROM GameLog ORDER BY entityId"), (Rows{{"3+2", "1"}, {"3+2", "1"}}));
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
// right one lets the grown-up through to the store's review page, which
// this computer does not have: an alert says so.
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
        EXPECT_EQ(screensEntered(run.log),
                  (std::vector<std::string>{"Home", "ButtonsPanelScene", "Home", "NumericParentalGateScene"}));
        EXPECT_EQ(logHas(run, "Store review page of app"), c.passed);
        EXPECT_EQ(logHas(run, "Showing the alert \"No App Store\""), c.passed) << run.log;
    }
}

// The credits from the settings panel, left by a tap on the word "Exit"
// under the little monster, not on the monster: the word names the button
// and answers as it does.
TEST_F(HomeFlowsTest, TheCreditsAreLeftByTheWordExit)
{
    const GameRun run = play("credits-exit-word.taps", 7, 10);
    EXPECT_EQ(screensEntered(run.log), (std::vector<std::string>{"Home", "ButtonsPanelScene", "CreditsLayer", "Home"}));
}

// The parents' area from the menu: its tabs answer touches, the grown-ups'
// gate guards the outward tabs once per visit, and the back arrow returns to
// the menu. What the area reported is read from the analytics log.
TEST_F(HomeFlowsTest, TheParentsAreaOpensByTouchAndAsksTheGateOncePerVisit)
{
    // The printables page is fetched from a loopback fake, never from outside.
    LoopbackServer printables;
    std::filesystem::create_directories(dataFolder());
    std::ofstream(dataFolder() / "deployment.json") << nlohmann::json{
        {"queueEndpoint", printables.url()},
        {"queueAccount", "1"},
        {"groupingId", "1"},
        {"supportAddress", "help@example.org"},
        {"unsubscribeListId", "list"},
        {"printablesHost", printables.url().substr(7)}}.dump();
    const GameRun run = play("parents-area.taps", 7, 14);
    EXPECT_EQ(screensEntered(run.log),
              (std::vector<std::string>{"Home", "ParentScene", "NumericParentalGateScene", "Home"}));
    std::vector<std::string> parentActions;
    std::ifstream log(dataFolder() / "services" / "web-analytics.log");
    for (std::string line; std::getline(log, line);) {
        const auto hit = nlohmann::json::parse(line, nullptr, false);
        if (hit.is_object() && hit.value("tracker", "") == "Numblewick" && hit.value("category", "") == "Parent") {
            parentActions.push_back(hit.value("action", ""));
        }
    }
    // From the press on: the weekly report run at launch logs under "Parent" too.
    const auto pressed = std::find(parentActions.begin(), parentActions.end(), "HomeShowReportClicked");
    EXPECT_EQ(std::vector<std::string>(pressed, parentActions.end()),
              (std::vector<std::string>{"HomeShowReportClicked", "Start", "Reporting", "SkillFiltering",
                                        "FeedbackClearedAgeGate", "Feedback", "PrintablesClearedAgeGate", "Printables",
                                        "End"}));
    // Online, Printables fetched the worksheet page once (offline it alerts,
    // see OutwardPagesFlowsTest).
    const auto fetched = printables.received();
    ASSERT_EQ(fetched.size(), 1u) << run.log;
    EXPECT_EQ(fetched[0].path, "/");
    EXPECT_EQ(fetched[0].query, "token=9F1D7E03-6B2A-4C95-A1E8-07D3F6B2C41E&customerType=quorvane-app&isAndroid=false");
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
    EXPECT_EQ(screensEntered(run.log),
              (std::vector<std::string>{"Home", "VortleScene", "VortleScene", "SelectUserLayer", "VortleScene",
                                        "VortleScene", "MultiPlayerResultLayer", "MultiPlayerResultLayer"}));
}

// A list with no active learner logs nobody in, so the menu opens the
// chooser; the chooser logs nobody in either. Left by its back arrow, the
// menu goes on as the first learner rather than opening the chooser again,
// and her practice round is hers.
TEST_F(HomeFlowsTest, LeavingTheChooserWithNobodyLoggedInGoesOnAsTheFirstLearner)
{
    shareLearners(dataHome() / "quorvane-shared",
                  R"([{"name":"Mia","grade":"G1","active":false,"deleted":false},)"
                  R"({"name":"Bo","grade":"G1","active":false,"deleted":false}])");
    const GameRun run = play("chooser-back-to-home.taps", 7, 10);
    EXPECT_EQ(screensEntered(run.log), (std::vector<std::string>{"Home", "SelectUserLayer", "Home", "VortleScene"}));
    EXPECT_TRUE(logHas(run, "The chooser was left with nobody logged in: the first learner plays"));
    EXPECT_EQ(query("SELECT s.firstname, p.status FROM GamePlay p JOIN Student s ON p.student = s.pk"),
              (Rows{{"Mia", "IN_PROGRESS"}}));
}

// Every wait for a tap shows the tap cue (the words and a tapping hand) and
// the tap takes it away: the end of Mia's first two cut-scenes, reached from
// the menu's Story button, and the coach's first bubble on her first board.
// The frame at each wait shows the hand where the child looks; the session
// played on shows each cue shown, then hidden by the tap that goes on.
TEST_F(HomeFlowsTest, EveryWaitForATapShowsTheTapCueUntilTheTap)
{
    constexpr const char* kFixture = "tap-cues-from-home.taps";
    constexpr const char* kEndCue = "end of the scene";
    constexpr const char* kHello = "Hello! Your monster is hungry for candies. Let's find the right ones together!";
    constexpr const char* kLookUp = "Look up here! This tells you which candies are the good ones.";
    struct Wait {
        const char* what;
        int seconds;
        std::string shown;
        // Where the hand is, in the 1024x768 view (left, top, right, bottom).
        int box[4];
    };
    const Wait waits[] = {
        {"the end of the first cut-scene", 44, std::string("Tap cue shown: ") + kEndCue, {384, 620, 832, 768}},
        {"the coach's hello", 84, std::string("Tap cue shown: ") + kHello, {470, 120, 790, 320}},
    };
    // The hand on a bubble shows 400 to 500 skin pixels, a third fewer at
    // the smallest of its pulse; a frame without it shows none there.
    constexpr int kHandPixels = 150;
    const std::filesystem::path frame = temporaryDirectory() / "wait.png";
    for (const Wait& wait : waits) {
        SCOPED_TRACE(wait.what);
        std::filesystem::remove_all(dataFolder());
        const GameRun run = play(kFixture, 7, wait.seconds, frame);
        // Shown, and not hidden before the frame was taken.
        std::vector<std::string> after = linesFrom(run.log, wait.shown);
        ASSERT_FALSE(after.empty()) << run.log;
        for (const std::string& line : after) {
            if (line.find("Screenshot written") != std::string::npos) {
                break;
            }
            EXPECT_EQ(line.find("Tap cue hidden"), std::string::npos) << line;
        }
        const auto& b = wait.box;
        EXPECT_GT(handPixels(frame, b[0], b[1], b[2], b[3]), kHandPixels)
            << "no hand on the frame at " << wait.seconds << " s";
    }

    std::filesystem::remove_all(dataFolder());
    const GameRun run = play(kFixture, 7, 87);
    std::vector<std::string> cues;
    for (const std::string& line : linesFrom(run.log, "Tap cue")) {
        if (const auto at = line.find("Tap cue "); at != std::string::npos) {
            cues.push_back(line.substr(at + std::string("Tap cue ").size()));
        }
    }
    // The lines play by themselves with sound on, so only the waits show a cue;
    // the last one is still up when the session ends.
    const std::vector<std::string> expected = {
        std::string("shown: ") + kEndCue,  std::string("hidden: ") + kEndCue, std::string("shown: ") + kEndCue,
        std::string("hidden: ") + kEndCue, std::string("shown: ") + kHello,   std::string("hidden: ") + kHello,
        std::string("shown: ") + kLookUp,
    };
    ASSERT_GE(cues.size(), expected.size()) << run.log;
    EXPECT_EQ(std::vector<std::string>(cues.begin(), cues.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
    EXPECT_EQ(screensEntered(run.log), (std::vector<std::string>{"Home", "StoryScene", "StoryScene", "VortleScene"}));
}

} // namespace
} // namespace quorvane
