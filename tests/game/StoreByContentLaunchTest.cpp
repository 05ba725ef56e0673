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
    // What else the folder must hold at the end, when a story says more.
    std::function<void()> alsoCheck;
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
};

// The stories, each a member of the table below.
const std::vector<Story>& stories()
{
    static const std::vector<Story> table = {
        {"a clock set back, a kill", &StoreByContentLaunchTest::aClockSetBackAKill, "the old file is kept as"},
        {"a clock set back, a removal", &StoreByContentLaunchTest::aClockSetBackARemoval,
         "A parent removed a learner since the last good copy"},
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
