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
#include <chrono>
#include <cstdlib>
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
    std::function<void()> alsoCheck = {};
};

struct Story {
    const char* name;
    std::function<Outcome(StoreByContentLaunchTest&)> run;
    // What the settling start must say, in its log, and must not.
    std::string logLine;
    std::string notInLog = {};
    bool needsSmallDisk = false;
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

    static fs::path lastGoodOf(const fs::path& data) { return storeOf(data).string() + ".last-good"; }

    static void anHourAhead(const fs::path& file)
    {
        fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::hours(1));
    }

    // Where the game of `data` finds the sibling apps' list.
    static fs::path sharedOf(const fs::path& data)
    {
        return data.parent_path() / (data.filename().string() + "-xdg") / "quorvane-shared";
    }

    // Mia and Bo from the sibling apps' list, Bo with ten answers of his
    // own, to a clean exit that keeps them in the last good copy.
    fs::path twoLearners(const std::string& name)
    {
        const fs::path data = folder(name);
        flows::shareLearners(sharedOf(data));
        flows::launchStore(data);
        flows::addTenAnswersOf(storeOf(data), "bo");
        flows::launchStore(data);
        EXPECT_EQ(learnersIn(lastGoodOf(data)), (Rows{{"bo"}, {"mia"}}));
        return data;
    }

    // The sibling apps' list removes Bo; with `kill`, the game is killed as
    // soon as the deletion is in the store, else it runs to a clean exit.
    void removeBo(const fs::path& data, bool kill)
    {
        flows::shareLearners(sharedOf(data),
                             R"([{"name":"Mia","grade":"G1","active":true,"deleted":false},)"
                             R"({"name":"Bo","grade":"G1","active":false,"deleted":true}])");
        if (!kill) {
            flows::launchStore(data);
            return;
        }
        bool killed = false;
        const fs::path look = scratch("peek-" + data.filename().string());
        const GameRun run = flows::runGameUntil(
            data, {"--seed", "3", "--seconds", "100"},
            [&] {
                return flows::peekStore(data, look, "SELECT count(*) FROM Student WHERE login = 'bo'") == Rows{{"0"}};
            },
            &killed);
        EXPECT_TRUE(killed) << run.log;
    }

    // The answers of a file but Bo's.
    static Rows answersButBos(const fs::path& store)
    {
        Rows rows;
        for (auto& row : answersIn(store)) {
            if (row[0] != "bo") {
                rows.push_back(row);
            }
        }
        return rows;
    }

    // The parent's removal is in the store, the game killed before its
    // exit; the folder is then copied without its times (or a clock set
    // back), so the copy reads newer than the removal.
    static Outcome aRemovalThenACopyWithoutTimes(StoreByContentLaunchTest& test)
    {
        const fs::path data = test.twoLearners("copied");
        test.removeBo(data, true);
        const fs::path copied = test.folder("copied-again");
        fs::copy(data, copied, fs::copy_options::recursive);
        fs::copy(sharedOf(data).parent_path(), sharedOf(copied).parent_path(), fs::copy_options::recursive);
        anHourAhead(lastGoodOf(copied));
        const Rows expected = answersButBos(lastGoodOf(copied));
        const GameRun start = flows::launchStore(copied);
        return {copied, expected, Rows{{"mia"}}, expected.size(), start.log};
    }

    // A round kept in a pre-migration copy of the same version, then more
    // rounds to a clean exit; the pre-migration copy touched an hour ahead
    // and the store damaged.
    static Outcome aTouchedPreMigrationCopy(StoreByContentLaunchTest& test)
    {
        const fs::path data = test.folder("touched");
        flows::playPracticeRound(data, "7");
        fs::copy_file(storeOf(data), storeOf(data).string() + ".pre-migration");
        flows::playPracticeRound(data, "8");
        const Rows expected = answersIn(lastGoodOf(data));
        anHourAhead(storeOf(data).string() + ".pre-migration");
        fs::resize_file(storeOf(data), 8192);
        Outcome outcome{data, expected, learnersIn(lastGoodOf(data)), 0, flows::launchStore(data).log};
        // The copy put back is the one the exits renew: no false alarm after.
        const GameRun next = flows::launchStore(data);
        EXPECT_EQ(next.log.find("Spare copy not kept"), std::string::npos) << next.log;
        return outcome;
    }

    // A parent removes Bo and the game exits cleanly; a backup tool then
    // puts back the store as it was before, with nothing played between.
    static Outcome anOlderStoreFromBeforeARemoval(StoreByContentLaunchTest& test)
    {
        const fs::path data = test.twoLearners("before-removal");
        const fs::path backup = test.scratch("before-removal.sqlite");
        fs::copy_file(storeOf(data), backup);
        test.removeBo(data, false);
        const Rows expected = answersIn(lastGoodOf(data));
        EXPECT_EQ(learnersIn(lastGoodOf(data)), Rows{{"mia"}});
        fs::copy_file(backup, storeOf(data), fs::copy_options::overwrite_existing);
        const std::size_t found = answersIn(storeOf(data)).size();
        const GameRun start = flows::launchStore(data);
        EXPECT_EQ(learnersIn(lastGoodOf(data)), Rows{{"mia"}}) << "the exit keeps the copy with the removal";
        return {data, expected, Rows{{"mia"}}, found, start.log};
    }

    // An earlier game's settings list learners a parent removed; they are
    // still in an older store put back by a tool.
    static Outcome anEarlierGamesRemovalList(StoreByContentLaunchTest& test)
    {
        const fs::path data = test.folder("earlier-list");
        flows::playPracticeRound(data, "7");
        const fs::path backup = test.scratch("earlier-list.sqlite");
        fs::copy_file(storeOf(data), backup);
        flows::playPracticeRound(data, "8");
        const Rows expected = answersIn(storeOf(data));
        const Rows learners = learnersIn(storeOf(data));
        nlohmann::json settings = nlohmann::json::parse(flows::fileText(data / "UserDefaults.json"));
        nlohmann::json listed = nlohmann::json::array();
        for (const auto& row : learners) {
            listed.push_back(row[0]);
        }
        settings["StoreLearnersRemovedByParent"] = listed;
        std::ofstream(data / "UserDefaults.json", std::ios::trunc) << settings.dump();
        fs::copy_file(backup, storeOf(data), fs::copy_options::overwrite_existing);
        const std::size_t found = answersIn(storeOf(data)).size();
        const GameRun start = flows::launchStore(data);
        EXPECT_EQ(flows::fileText(data / "UserDefaults.json").find("StoreLearnersRemovedByParent"), std::string::npos)
            << "the list is dropped once it is settled";
        return {data, expected, learners, found, start.log};
    }

    // A disk filled to its last few pages (a small disk of its own: a tmpfs
    // in a user and mount namespace): an exit can record nothing, and a
    // start finds room for its settings but none for a save; it tells it.
    static Outcome aDiskWithNoByteFree(StoreByContentLaunchTest& test)
    {
        const fs::path source = test.folder("no-byte");
        flows::playPracticeRound(source, "7");
        const Rows expected = answersIn(storeOf(source));
        const fs::path disk = test.scratch("no-byte-disk");
        const fs::path out = test.scratch("no-byte-out");
        fs::create_directories(disk);
        fs::create_directories(out);
        const auto start = [&](const std::string& name) {
            return "XDG_DATA_HOME=" + flows::shellQuoted(test.scratch("no-byte-xdg").string()) + " "
                + QUORVANE_EXECUTABLE + " --headless --seed 3 --seconds 2 --data-dir "
                + flows::shellQuoted(disk.string()) + " > " + flows::shellQuoted((out / (name + ".log")).string())
                + " 2>&1; ";
        };
        const std::string script = "mount -t tmpfs -o size=65536k tmpfs " + flows::shellQuoted(disk.string())
            + " && cp -a " + flows::shellQuoted(source.string() + "/.") + " " + flows::shellQuoted(disk.string())
            + " && free=$(df -k --output=avail " + flows::shellQuoted(disk.string())
            + " | tail -1) && dd if=/dev/zero of=" + flows::shellQuoted((disk / "filler").string())
            + " bs=1k count=$((free - 256)) 2> /dev/null; " + start("first") + start("second") + "cp -a "
            + flows::shellQuoted(disk.string()) + " " + flows::shellQuoted((out / "after").string());
        EXPECT_EQ(std::system(("unshare -rm sh -c " + flows::shellQuoted(script)).c_str()), 0);
        return {out / "after", expected, learnersIn(storeOf(source)), expected.size(),
                flows::fileText(out / "second.log")};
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

    // The names of a folder's files that start with `prefix`.
    static std::vector<fs::path> filesStartingWith(const fs::path& data, const std::string& prefix)
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(data)) {
            if (entry.path().filename().string().starts_with(prefix)) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // A clock once ahead left three damaged copies named in 2099, copies of
    // the store as it was then. A round is killed once its answers are saved
    // (they are only in the store's log), then the store is cut short: the
    // start puts the last good copy back, and the store set aside with that
    // log is the only file holding the round's answers, so it stays.
    static Outcome aClockSetBackAKill(StoreByContentLaunchTest& test)
    {
        const fs::path data = test.folder("clock-kill");
        flows::playPracticeRound(data, "7");
        const fs::path lastGood = storeOf(data).string() + ".last-good";
        for (const char* date : {"20990101-000000", "20990102-000000", "20990103-000000"}) {
            fs::copy_file(lastGood, storeOf(data).string() + ".damaged-" + date);
        }
        const Rows copied = answersIn(lastGood);
        const Rows learners = learnersIn(lastGood);
        const fs::path look = test.scratch("clock-kill-peek");
        flows::killRoundOnceSaved(data, look, "8");
        const std::string roundLog = flows::fileText(storeOf(data).string() + "-wal");
        const Rows played = flows::peekStore(data, look, "SELECT count(*) FROM GameLog");
        EXPECT_GT(std::stoul(played.at(0).at(0)), copied.size()) << "the round saved answers";
        fs::resize_file(storeOf(data), 3 * 4096);
        const Rows readable = flows::peekStore(data, look, "SELECT count(*) FROM GameLog");
        const GameRun start = flows::launchStore(data);
        // What was played after the last clean exit cannot be put back from
        // a store cut short: the store holds what the copy held.
        const auto roundKept = [data, roundLog] {
            bool kept = false;
            for (const fs::path& copy : filesStartingWith(data, std::string(flows::kStoreFileName) + ".damaged-")) {
                kept = kept || (copy.string().ends_with("-wal") && flows::fileText(copy) == roundLog);
            }
            EXPECT_TRUE(kept) << "the store set aside with the killed round's log stays in the folder";
        };
        return {data, copied, learners, readable.empty() ? 0 : std::stoul(readable[0][0]), start.log, roundKept};
    }

    // A clock once ahead left three older last good copies named in 2099,
    // of a time before Bo. The sibling apps' list brings Mia and Bo, a round
    // is played, then the list removes Bo and the game ends cleanly: the
    // copy before the removal, the only file left holding Bo, is kept beside
    // them.
    static Outcome aClockSetBackARemoval(StoreByContentLaunchTest& test)
    {
        const fs::path data = test.folder("clock-removal");
        const fs::path shared = data.parent_path() / "clock-removal-xdg" / "quorvane-shared";
        flows::launchStore(data);
        const fs::path lastGood = storeOf(data).string() + ".last-good";
        for (const char* date : {"20990101-000000", "20990102-000000", "20990103-000000"}) {
            fs::copy_file(lastGood, storeOf(data).string() + ".last-good.older-" + date);
        }
        flows::shareLearners(shared);
        flows::playPracticeRound(data, "7");
        const auto holdsBo = [](const fs::path& file) {
            return flows::queryFile(file, "SELECT count(*) FROM Student WHERE login = 'bo'") == Rows{{"1"}};
        };
        EXPECT_TRUE(holdsBo(lastGood));
        const Rows answers = answersIn(storeOf(data));
        Rows learners;
        for (const auto& learner : learnersIn(storeOf(data))) {
            if (learner != std::vector<std::string>{"bo"}) {
                learners.push_back(learner);
            }
        }

        flows::shareLearners(shared,
                             R"([{"name":"Mia","grade":"G1","active":true,"deleted":false},)"
                             R"({"name":"Bo","grade":"G1","active":false,"deleted":true}])");
        const GameRun removal = flows::launchStore(data);
        const auto boKept = [data, holdsBo] {
            bool kept = false;
            for (const fs::path& copy :
                 filesStartingWith(data, std::string(flows::kStoreFileName) + ".last-good.older-")) {
                kept = kept || holdsBo(copy);
            }
            EXPECT_TRUE(kept) << "the older copy holding the removed learner stays in the folder";
        };
        return {data, answers, learners, answers.size(), removal.log, boKept};
    }

    // Rounds to clean exits (the store file copied after the first), then a
    // round killed once its answers are saved; a backup tool puts the copy
    // back at the store's name and leaves the round's log beside it, and
    // SQLite's index of it when `withIndex`. The log was started on what the
    // last clean exit left, which the last good copy holds. Many rounds'
    // answers were saved after the copy (put in as another program would,
    // for speed): the log holds few of the pages its file had grown to.
    static Outcome anOlderFileBesideAKilledRoundsLog(StoreByContentLaunchTest& test, bool withIndex)
    {
        const fs::path data = test.folder(withIndex ? "older-with-index" : "older-without-index");
        flows::playPracticeRound(data, "7");
        const fs::path older = test.scratch(data.filename().string() + ".sqlite");
        fs::copy_file(storeOf(data), older);
        std::string inserts = "BEGIN;";
        for (int i = 0; i < 12000; ++i) {
            inserts += "INSERT INTO GameLog (entityId, equation, result, duration) VALUES ("
                + std::to_string(100000 + i) + ", '" + std::to_string(i % 97) + "+" + std::to_string(i % 89) + "', 1, "
                + std::to_string(i) + ");";
        }
        flows::executeOnFile(storeOf(data), inserts + "COMMIT;");
        flows::playPracticeRound(data, "8");
        const fs::path look = test.scratch("peek-" + data.filename().string());
        flows::killRoundOnceSaved(data, look, "9");
        // What the folder held at the kill, read on a copy of its files.
        flows::peekStore(data, look, "SELECT 1");
        const Rows answers = answersIn(storeOf(look));
        EXPECT_GT(answers.size(), answersIn(storeOf(data).string() + ".last-good").size())
            << "the killed round saved answers";
        fs::copy_file(older, storeOf(data), fs::copy_options::overwrite_existing);
        if (!withIndex) {
            fs::remove(storeOf(data).string() + "-shm");
        }
        const flows::GameRun start = flows::launchStore(data);
        return {data, answers, learnersIn(storeOf(look)), answersIn(older).size(), start.log};
    }
};

// Mia plays and Bo has answers; the sibling apps' list removes Mia, and the
// game is killed as soon as the removal is in the store, before the
// settings it wrote after reach the disk. The next start opens the chooser,
// and Practice and the story are the next learner's.
Outcome StoreByContentLaunchTest::thePlayingLearnerRemovedThenAKill(StoreByContentLaunchTest& test)
{
    const fs::path data = test.folder("removed");
    flows::shareLearners(sharedOf(data));
    flows::launchStore(data);
    flows::addTenAnswersOf(storeOf(data), "bo");
    const Rows answers = answersIn(storeOf(data));
    const nlohmann::json before = settingsIn(data);
    EXPECT_EQ(before.value("studentLogin", ""), "mia");

    flows::shareLearners(sharedOf(data),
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
    flows::shareLearners(sharedOf(data),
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
        {"a removal, a kill, the folder copied without its times",
         &StoreByContentLaunchTest::aRemovalThenACopyWithoutTimes, "", "missing from the learners' saved data"},
        {"a pre-migration copy touched ahead of the last good copy",
         &StoreByContentLaunchTest::aTouchedPreMigrationCopy, "its last good copy of"},
        {"an older store from before a parent's removal", &StoreByContentLaunchTest::anOlderStoreFromBeforeARemoval,
         "whose removal by a parent its copy"},
        {"an earlier game's removal list naming learners of an older store",
         &StoreByContentLaunchTest::anEarlierGamesRemovalList, "Some answers were missing"},
        {"a disk left with no room for a save", &StoreByContentLaunchTest::aDiskWithNoByteFree,
         "Alert \"No room to save\"", "", true},
        {"the playing learner removed, then a kill", &StoreByContentLaunchTest::thePlayingLearnerRemovedThenAKill,
         "The settings name 'mia' (id 1) as the learner playing, whom the store does not hold"},
        {"settings from a backup name two learners", &StoreByContentLaunchTest::settingsFromABackupNameTwoLearners,
         "The settings name two learners as the one playing, 'kida' by login and 'nemo' by id 2"},
        {"a clock set back, a kill", &StoreByContentLaunchTest::aClockSetBackAKill, "the old file is kept as"},
        {"a clock set back, a removal", &StoreByContentLaunchTest::aClockSetBackARemoval,
         "A parent removed a learner since the last good copy"},
        {"an older file beside a killed round's log and its index",
         [](StoreByContentLaunchTest& test) {
             return StoreByContentLaunchTest::anOlderFileBesideAKilledRoundsLog(test, true);
         },
         "with its log applied"},
        {"an older file beside a killed round's log without its index",
         [](StoreByContentLaunchTest& test) {
             return StoreByContentLaunchTest::anOlderFileBesideAKilledRoundsLog(test, false);
         },
         "with its log applied"},
    };
    return table;
}

TEST_P(StoreByContentLaunchTest, TheStoreHoldsWhatItHeldBeforeTheHarm)
{
    const Story& story = GetParam();
    if (story.needsSmallDisk && std::system("unshare -rm true > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no user and mount namespaces here to make a small disk";
    }
    const Outcome outcome = story.run(*this);
    const Rows after = answersIn(storeOf(outcome.data));
    std::cout << story.name << ": " << outcome.answers.size() << " answers before, " << outcome.found
              << " in the store as found, " << after.size() << " after the start\n";
    EXPECT_EQ(after, outcome.answers);
    EXPECT_EQ(learnersIn(storeOf(outcome.data)), outcome.learners);
    EXPECT_NE(outcome.log.find(story.logLine), std::string::npos) << outcome.log;
    if (!story.notInLog.empty()) {
        EXPECT_EQ(outcome.log.find(story.notInLog), std::string::npos) << outcome.log;
    }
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
