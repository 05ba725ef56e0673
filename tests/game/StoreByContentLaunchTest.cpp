// Which of the learners' files is newer, which learner is playing and which
// log belongs to which file are decided by what the files hold, never by
// clocks or file times. Each row is a story as a person or a program meets
// it (a folder copied without its times, a clock set back, an older file
// put back, settings from a backup, a disk with no byte free), played
// through the game binary; the store at the end must hold the answers and
// the learners it held before the harm, and no learner a parent removed.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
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
using flows::GameRun;
using flows::learnersIn;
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
};

struct Story {
    const char* name;
    std::function<Outcome(StoreByContentLaunchTest&)> run;
    // What the settling start must say, in its log.
    std::string logLine;
};

class StoreByContentLaunchTest : public TestEnvironment, public ::testing::WithParamInterface<Story> {
public:
    fs::path folder(const std::string& name) const { return documentsDirectory() / name; }
    fs::path scratch(const std::string& name) const { return temporaryDirectory() / name; }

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

// The stories, each a member of the table below.
const std::vector<Story>& stories()
{
    static const std::vector<Story> table = {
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
    const Outcome outcome = story.run(*this);
    const Rows after = answersIn(storeOf(outcome.data));
    std::cout << story.name << ": " << outcome.answers.size() << " answers before, " << outcome.found
              << " in the store as found, " << after.size() << " after the start\n";
    EXPECT_EQ(after, outcome.answers);
    EXPECT_EQ(learnersIn(storeOf(outcome.data)), outcome.learners);
    EXPECT_NE(outcome.log.find(story.logLine), std::string::npos) << outcome.log;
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
