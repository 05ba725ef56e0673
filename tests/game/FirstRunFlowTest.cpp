// A child's first session and the learner chooser, played through the game
// binary by touches at view points and typed text (tests/fixtures/flows),
// then read back from the store, the settings and the log. On a first run
// the game makes the default learner and starts the story at once; a child
// makes a named learner where the game offers it: pause, Exit, the learner
// button, "New". The first session also carries the analytics events to the
// recording clients, and its first good board brings the rating prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/DeviceInfo.h"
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

class FirstRunFlowTest : public TestEnvironment {
protected:
    // Plays a fixture on a fresh data folder; a run that fails or logs an
    // error fails the test with the lines that say why.
    GameRun play(const std::string& fixture, const std::string& seed, const std::string& seconds)
    {
        data = documentsDirectory() / "game";
        GameRun run = runGame(data, {"--seed", seed, "--taps", flowFixture(fixture), "--seconds", seconds});
        std::cout << fixture << ": " << run.seconds << " s of wall time\n";
        EXPECT_EQ(run.exitCode, 0) << run.log;
        for (const std::string& line : errorLines(run.log)) {
            ADD_FAILURE() << line;
        }
        return run;
    }

    Rows query(const std::string& sql) const { return queryStore(data, sql); }

    // The settings file, where the session keeps who is logged in.
    std::string settings() const
    {
        std::ifstream in(data / "UserDefaults.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The events a service log holds ("track" or "logEvent" lines with a name).
    std::vector<nlohmann::json> eventsSent(const std::string& service) const
    {
        std::vector<nlohmann::json> events;
        std::ifstream in(data / "services" / (service + ".log"));
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
            if ((parsed.value("event", "") == "track" || parsed.value("event", "") == "logEvent")
                && parsed.contains("name")) {
                events.push_back(parsed);
            }
        }
        return events;
    }

    // The actions of the "Rating" events on the game's own tracker.
    std::vector<std::string> ratingActions() const
    {
        std::vector<std::string> actions;
        std::ifstream in(data / "services" / "web-analytics.log");
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
            if (parsed.value("tracker", "") == "Numblewick" && parsed.value("category", "") == "Rating") {
                actions.push_back(parsed.value("action", ""));
            }
        }
        return actions;
    }

    // The learner's story scenes that have begun, in story order.
    Rows scenesOf(const std::string& login) const
    {
        return query("SELECT s.name, ss.status, ss.attempts FROM StudentScene ss JOIN Scene s ON ss.scene = s.pk "
                     "JOIN Student st ON ss.student = st.pk WHERE st.login = '"
                     + login + "' AND ss.status != 'NOT_STARTED' ORDER BY s.sequence");
    }

    std::filesystem::path data;
};

TEST_F(FirstRunFlowTest, AChildMakesALearnerAndPlaysTheStoryPastTheFirstBoard)
{
    // This version was launched four times before (its user defaults say
    // so), so this fifth launch may ask for a review after a good level.
    const std::string runsKey = "NumberOfRuns_" + DeviceInfo::builtInAppInfo().shortVersion;
    const std::string askedKey = "AskedForRating_" + DeviceInfo::builtInAppInfo().shortVersion;
    std::filesystem::create_directories(documentsDirectory() / "game");
    std::ofstream(documentsDirectory() / "game" / "UserDefaults.json") << nlohmann::json{{runsKey, 4}}.dump();

    const GameRun run = play("first-run.taps", "11", "125");

    // Typed "Miaa", a backspace; after Escape the "x" and, refocused, the
    // refused "!" left the name as it was.
    EXPECT_NE(run.log.find("Login ID field ended editing: Mia\n"), std::string::npos) << run.log;
    EXPECT_EQ(query("SELECT login, firstname, grade FROM Student ORDER BY pk"),
              (Rows{{"learner", "learner", "1"}, {"mia", "Mia", "2"}}));
    EXPECT_EQ(scenesOf("mia"),
              (Rows{{"DextraCaptureScene", "COMPLETED", "0"},
                    {"DovuEncountersTikTokScene", "COMPLETED", "0"},
                    {"DovuCollectingCandiesToDefeatTikTokScene", "COMPLETED", "2"},
                    {"DovuDefeatingTikTokScene", "IN_PROGRESS", "0"}}));
    // The default learner's story was left at its first scene.
    EXPECT_EQ(scenesOf("learner"), (Rows{{"DextraCaptureScene", "IN_PROGRESS", "0"}}));
    // Two rounds, both Mia's, their candies adding up to the seven asked.
    EXPECT_EQ(query("SELECT gp.status, gp.totalCandiesCollected, st.login FROM GamePlay gp JOIN Student st ON "
                    "gp.student = st.pk ORDER BY gp.pk"),
              (Rows{{"PLAY_ENDED", "6", "mia"}, {"PLAY_ENDED", "1", "mia"}}));
    EXPECT_EQ(
        query("SELECT equation, result FROM GameLog ORDER BY pk"),
        (Rows{
            {"17-8", "1"}, {"2+10", "1"}, {"21+3", "1"}, {"11-1", "1"}, {"10-8", "1"}, {"11+3", "1"}, {"3+11", "1"}}));
    EXPECT_NE(settings().find("\"studentLogin\":\"mia\""), std::string::npos) << settings();

    // The first board's round ended with time left: three stars, and the
    // result screen asked for the review once; the second round did not.
    const nlohmann::json defaults = nlohmann::json::parse(settings());
    EXPECT_EQ(defaults.value(runsKey, 0), 5);
    EXPECT_EQ(defaults.value(askedKey, false), true);
    EXPECT_NE(run.log.find("In-app review requested"), std::string::npos);
    EXPECT_EQ(ratingActions(),
              (std::vector<std::string>{"LevelEndTryRating", "RatingConditionsMet", "RatingInAppRatingPrompt",
                                        "LevelEndTryRating", "RatingConditionsNotMet"}));

    // What the analytics clients heard of the session, with the names'
    // keys: the launch, Mia made, the board's rounds.
    for (const char* service : {"engagement-analytics", "product-analytics"}) {
        SCOPED_TRACE(service);
        const auto sent = eventsSent(service);
        const auto first = [&](const std::string& name) {
            const auto found = std::find_if(sent.begin(), sent.end(),
                                            [&](const nlohmann::json& line) { return line["name"] == name; });
            return found == sent.end() ? nlohmann::json() : (*found)["properties"];
        };
        EXPECT_EQ(first("First Launch"), (nlohmann::json{{"App", "Numblewick"}, {"AppCode", "nw1"}}));
        EXPECT_EQ(first("StudentCreated"),
                  (nlohmann::json{{"App", "Numblewick"}, {"AppCode", "nw1"}, {"Grade", "G2"}, {"Login", "mia"}}));
        std::vector<std::string> boardRounds;
        for (const nlohmann::json& line : sent) {
            if (line["name"] == "Level Played" && line["properties"].contains("End Reason")) {
                boardRounds.push_back(line["properties"]["End Reason"]);
            }
        }
        EXPECT_EQ(boardRounds, (std::vector<std::string>{"EndReasonAllAnswersEaten", "EndReasonAllAnswersEaten"}));
    }
}

TEST_F(FirstRunFlowTest, ASecondLearnerIsAddedAndTheFirstChosenAgain)
{
    const GameRun run = play("chooser.taps", "6", "24");

    EXPECT_NE(run.log.find("Login ID field ended editing: Bo\n"), std::string::npos) << run.log;
    EXPECT_EQ(query("SELECT login, firstname, grade FROM Student ORDER BY pk"),
              (Rows{{"learner", "learner", "1"}, {"bo", "Bo", "1"}}));
    // Bo's story began when Bo was made; choosing learner again begins nothing.
    EXPECT_EQ(scenesOf("bo"), (Rows{{"DextraCaptureScene", "IN_PROGRESS", "0"}}));
    // Home greets the logged-in learner by first name.
    const std::string kept = settings();
    EXPECT_NE(kept.find("\"studentLogin\":\"learner\""), std::string::npos) << kept;
    EXPECT_NE(kept.find("\"studentFirstName\":\"learner\""), std::string::npos) << kept;
    // The session ends at home, not in a story.
    const auto lastEntered = run.log.rfind("ENTERING the scene: ");
    ASSERT_NE(lastEntered, std::string::npos);
    EXPECT_EQ(
        run.log.compare(lastEntered, std::string("ENTERING the scene: Home ").size(), "ENTERING the scene: Home "), 0)
        << run.log.substr(lastEntered, 80);
}

} // namespace
} // namespace quorvane
