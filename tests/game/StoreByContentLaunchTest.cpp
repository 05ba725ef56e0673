// Which of the learners' files is newer, which learner is playing and which
// log belongs to which file are decided by what the files hold, never by
// clocks or file times. Each row is a story as a person or a program meets
// it (a folder copied without its times, a clock set back, an older file
// put back, settings from a backup, a disk with no byte free), played
// through the game binary; the store at the end must hold the answers and
// the learners it held before the harm, and no learner a parent removed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/StoreStories.h"
#include "support/TestEnvironment.h"

namespace quorvane {
// Named: the unity build puts this file beside others with helpers of the
// same names.
namespace store_by_content {
namespace {

namespace fs = std::filesystem;
using flows::answersIn;
using flows::errorLines;
using flows::fileText;
using flows::GameRun;
using flows::learnersIn;
using flows::queryFile;
using flows::runGame;
using flows::screensEntered;
using flows::storeOf;
using Rows = flows::StoreRows;

class StoreByContentLaunchTest;

// What a story left: the folder, what its store must hold at the end, and
// the log of the start that settled it.
struct Outcome {
    fs::path data;
    Rows answers;
    Rows learners;
    // The answers the store held as the harm left it.
    std::size_t found = 0;
    std::string log;
    // What else the story must show, checked after the store.
    std::function<void()> alsoCheck;
};

struct Story {
    const char* name;
    std::function<Outcome(StoreByContentLaunchTest&)> run;
    // What the settling start must say, in its log.
    std::string logLine;
};

// A failing row is named by its story, not its bytes.
void PrintTo(const Story& story, std::ostream* out)
{
    *out << story.name;
}

class StoreByContentLaunchTest : public TestEnvironment, public ::testing::WithParamInterface<Story> {
public:
    fs::path folder(const std::string& name) const { return documentsDirectory() / name; }
    fs::path scratch(const std::string& name) const { return temporaryDirectory() / name; }

    // Where the game of a folder finds the sibling apps' learner list.
    static fs::path sharedFolderOf(const fs::path& data)
    {
        return data.parent_path() / (data.filename().string() + "-xdg") / "quorvane-shared";
    }
    static fs::path settingsOf(const fs::path& data) { return data / "UserDefaults.json"; }
    static nlohmann::json settingsIn(const fs::path& data)
    {
        return nlohmann::json::parse(fileText(settingsOf(data)), nullptr, false);
    }
    static void writeSettings(const fs::path& data, const nlohmann::json& settings)
    {
        std::ofstream(settingsOf(data), std::ios::trunc) << settings.dump();
    }
    static bool logHas(const GameRun& run, const std::string& text) { return run.log.find(text) != std::string::npos; }
    // A session played by touch from the home screen, to its clean exit.
    static GameRun playFromHome(const fs::path& data, const std::string& fixture, const std::string& seconds)
    {
        GameRun run = runGame(data, {"--seed", "7", "--taps", flows::flowFixture(fixture), "--seconds", seconds});
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(errorLines(run.log), std::vector<std::string>{}) << run.log;
        return run;
    }

    static Outcome thePlayingLearnerRemovedThenAKill(StoreByContentLaunchTest& test);
    static Outcome settingsFromABackupNameTwoLearners(StoreByContentLaunchTest& test);
};

// Mia plays and Bo has answers; the sibling apps' list removes Mia, and the
// game is killed as soon as the removal is in the store, before the
// settings it wrote after reach the disk. The next start opens the chooser,
// and Practice and the story are the next learner's.
Outcome StoreByContentLaunchTest::thePlayingLearnerRemovedThenAKill(StoreByContentLaunchTest& test)
{
    const fs::path data = test.folder("removed");
    flows::shareLearners(sharedFolderOf(data));
    flows::launchStore(data);
    std::string inserts =
        "BEGIN; INSERT INTO GamePlay (entityId, student, startDate) VALUES (900, (SELECT pk FROM Student WHERE "
        "login = 'bo'), 1000); INSERT INTO GamePlaySkill (entityId, gamePlay) VALUES (900, last_insert_rowid());";
    for (int i = 0; i < 10; ++i) {
        inserts += "INSERT INTO GameLog (entityId, gamePlaySkill, student, equation, result) VALUES ("
            + std::to_string(9000 + i) + ", (SELECT max(pk) FROM GamePlaySkill), (SELECT pk FROM Student WHERE "
            + "login = 'bo'), '" + std::to_string(i) + "+1', 1);";
    }
    flows::executeOnFile(storeOf(data), inserts + "COMMIT;");
    const Rows answers = answersIn(storeOf(data));
    const nlohmann::json before = settingsIn(data);
    EXPECT_EQ(before.value("studentLogin", ""), "mia");

    flows::shareLearners(sharedFolderOf(data),
                         R"([{"name":"Mia","grade":"G1","active":false,"deleted":true},)"
                         R"({"name":"Bo","grade":"G1","active":false,"deleted":false}])");
    const fs::path look = test.scratch("peek-removed");
    bool killed = false;
    const GameRun removal = flows::runGameUntil(
        data, {"--seed", "3", "--seconds", "100"},
        [&] { return flows::peekStore(data, look, "SELECT count(*) FROM Student WHERE login = 'mia'") == Rows{{"0"}}; },
        &killed);
    EXPECT_TRUE(killed) << removal.log;
    // On a busy machine the game may have written its settings before the
    // kill came: the story is the kill that came first, the learner keys as
    // the start before left them.
    nlohmann::json after = settingsIn(data);
    if (!after.is_discarded() && !after.contains("studentLogin")) {
        for (const char* key : {"studentId", "studentLogin", "studentFirstName", "studentLastName"}) {
            if (before.contains(key)) {
                after[key] = before.at(key);
            }
        }
        writeSettings(data, after);
    }
    const std::size_t found = answersIn(storeOf(data)).size();

    // The chooser's back arrow, then Practice: the board of the first learner.
    const GameRun practice = playFromHome(data, "chooser-back-to-home.taps", "10");
    // The story from the menu.
    const GameRun story = playFromHome(data, "tap-cues-from-home.taps", "5");
    const Rows plays = queryFile(storeOf(data),
                                 "SELECT s.login, p.status FROM GamePlay p JOIN Student s ON "
                                 "p.student = s.pk WHERE p.entityId <> 900");
    const auto alsoCheck = [practice, story, plays] {
        EXPECT_EQ(screensEntered(practice.log),
                  (std::vector<std::string>{"Home", "SelectUserLayer", "Home", "VortleScene"}));
        EXPECT_FALSE(logHas(practice, "The menu greets 'Mia'")) << practice.log;
        EXPECT_TRUE(logHas(practice, "The menu greets 'Bo'")) << practice.log;
        EXPECT_FALSE(logHas(practice, "Alert \"Unknown Error\"")) << practice.log;
        EXPECT_EQ(plays, (Rows{{"bo", "IN_PROGRESS"}}));
        EXPECT_EQ(screensEntered(story.log), (std::vector<std::string>{"Home", "StoryScene"}));
        EXPECT_TRUE(logHas(story, "The menu greets 'Bo'")) << story.log;
    };
    return {data, answers, Rows{{"bo"}}, found, practice.log, alsoCheck};
}

// The settings put back from a backup made beside another store name kida
// by login and nemo by id: the round played from the home screen is kida's.
Outcome StoreByContentLaunchTest::settingsFromABackupNameTwoLearners(StoreByContentLaunchTest& test)
{
    const fs::path data = test.folder("backup");
    flows::shareLearners(sharedFolderOf(data),
                         R"([{"name":"Kida","grade":"G1","active":true,"deleted":false},)"
                         R"({"name":"Nemo","grade":"G1","active":false,"deleted":false}])");
    flows::launchStore(data);
    const Rows nemo = queryFile(storeOf(data), "SELECT entityId FROM Student WHERE login = 'nemo'");
    nlohmann::json settings = settingsIn(data);
    EXPECT_EQ(settings.value("studentLogin", ""), "kida");
    EXPECT_EQ(nemo.size(), 1u);
    settings["studentId"] = std::stoi(nemo.at(0).at(0));
    writeSettings(data, settings);

    const GameRun round = playFromHome(data, "practice-second-start.taps", "29");
    EXPECT_TRUE(logHas(round, "The menu greets 'Kida'")) << round.log;
    // Every answer of the round, as kida's.
    Rows answers = answersIn(storeOf(data));
    EXPECT_EQ(answers.size(), 2u);
    for (auto& row : answers) {
        row.at(0) = "kida";
    }
    return {data, answers, Rows{{"kida"}, {"nemo"}}, 0, round.log, {}};
}

// The stories, each a member of the table below.
const std::vector<Story>& stories()
{
    static const std::vector<Story> table = {
        {"the playing learner removed, then a kill", &StoreByContentLaunchTest::thePlayingLearnerRemovedThenAKill,
         "The settings name 'mia' (id 1) as the learner playing, whom the store does not hold"},
        {"settings from a backup name two learners", &StoreByContentLaunchTest::settingsFromABackupNameTwoLearners,
         "The settings name two learners as the one playing, 'kida' by login and 'nemo' by id 2"},
    };
    return table;
}

TEST_P(StoreByContentLaunchTest, TheStoreHoldsWhatItHeldBeforeTheHarm)
{
    const Story& story = GetParam();
    const Outcome outcome = story.run(*this);
    const Rows after = answersIn(storeOf(outcome.data));
    std::cout << story.name << ": " << outcome.answers.size() << " answers before, " << outcome.found
              << " in the store as found, " << after.size() << " after the start\n";
    EXPECT_EQ(after, outcome.answers);
    EXPECT_EQ(learnersIn(storeOf(outcome.data)), outcome.learners);
    EXPECT_NE(outcome.log.find(story.logLine), std::string::npos) << outcome.log;
    if (outcome.alsoCheck) {
        outcome.alsoCheck();
    }
}

INSTANTIATE_TEST_SUITE_P(Stories, StoreByContentLaunchTest, ::testing::ValuesIn(stories()),
                         [](const ::testing::TestParamInfo<Story>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             }
                             return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StoreByContentLaunchTest);

} // namespace
} // namespace store_by_content
} // namespace quorvane
