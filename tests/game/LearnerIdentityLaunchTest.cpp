// A learner is who she is, not the letters of her name: one learner of a
// login to the sibling apps' list whatever letters it uses, and to the
// store the learner made, not whoever bears her name later. Each row is a
// story as a family or a sibling app
// meets it, played through the game binary; at the end the store must hold
// the answers and learners the family left it, and no start may tell of a
// loss that did not happen.
// - A name made again in other letters: a child makes "Kidb" and plays, a
//   parent deletes her in the chooser, the child makes "kidb" and plays.
//   The new kidb keeps her answers at every later start, and the list the
//   sibling apps share has one kidb, not a removed Kidb beside her.
// - A sibling's removal, a kill, the name made again: a sibling app removes
//   kidb, the game is killed while kida plays, the sibling makes kidb again
//   and she plays. The new kidb and every kida answer stay; the old kidb is
//   not brought back.
// - A chooser delete killed between its writes: the deletion is saved, the
//   sibling apps' list not yet written. kidb stays removed, and the list
//   learns it.
// - Two removals of one name in one moment (the wall clock standing still):
//   kidb removed, made again and played, removed again. She stays removed.
// - The list's order does not decide who plays: the sibling apps' list
//   removes kidb, who is playing, and names kida active, in either order.
//   kida plays.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/foundation/Base64.h"
#include "support/GameRun.h"
#include "support/StoreStories.h"
#include "support/TestEnvironment.h"

namespace quorvane {
// Named: the unity build puts this file beside others with helpers of the
// same names.
namespace learner_identity {
namespace {

namespace fs = std::filesystem;
using flows::answersIn;
using flows::errorLines;
using flows::fileText;
using flows::GameRun;
using flows::learnersIn;
using flows::storeOf;
using Rows = flows::StoreRows;

class LearnerIdentityLaunchTest;

// What a story left: the folder, what its store (and, when `lastGoodToo`,
// its last good copy) must hold at the end, and the starts that ran to
// their end, none of which may tell of a loss.
struct Outcome {
    fs::path data;
    Rows answers;
    Rows learners;
    std::vector<GameRun> starts;
    bool lastGoodToo = true;
    // What else the story must show, checked after the store.
    std::function<void()> alsoCheck = {};
};

struct Story {
    const char* name;
    std::function<Outcome(LearnerIdentityLaunchTest&)> run;
};

// A failing row is named by its story, not its bytes.
void PrintTo(const Story& story, std::ostream* out)
{
    *out << story.name;
}

// What a start tells only when answers or learners were lost.
const std::vector<std::string>& lossTold()
{
    static const std::vector<std::string> told = {"Alert \"Oops!\"", "Some answers were missing",
                                                  "The learners were missing", "Spare copy not kept"};
    return told;
}

// kida, who plays, and kidb, as a sibling app shares them.
constexpr const char* kKidaAndKidb = R"([{"name":"Kida","grade":"G1","active":true,"deleted":false},)"
                                     R"({"name":"Kidb","grade":"G1","active":false,"deleted":false}])";
// A sibling app's removal of kidb.
constexpr const char* kKidbRemoved = R"([{"name":"Kida","grade":"G1","active":true,"deleted":false},)"
                                     R"({"name":"Kidb","grade":"G1","active":false,"deleted":true}])";
// kidb made again in a sibling app: her record taken back, active.
constexpr const char* kKidbMadeAgain = R"([{"name":"Kida","grade":"G1","active":false,"deleted":false},)"
                                       R"({"name":"Kidb","grade":"G1","active":true,"deleted":false}])";

class LearnerIdentityLaunchTest : public TestEnvironment, public ::testing::WithParamInterface<Story> {
public:
    fs::path folder(const std::string& name) const { return documentsDirectory() / name; }
    fs::path scratch(const std::string& name) const { return temporaryDirectory() / name; }

    static fs::path lastGoodOf(const fs::path& data) { return storeOf(data).string() + ".last-good"; }

    // Where the game of `data` finds the sibling apps' list.
    static fs::path sharedOf(const fs::path& data)
    {
        return data.parent_path() / (data.filename().string() + "-xdg") / "quorvane-shared";
    }

    // The sibling apps' list as a sibling app reads it from the file the
    // game writes; null when there is none.
    static nlohmann::json sharedListOf(const fs::path& data)
    {
        const nlohmann::json file = nlohmann::json::parse(
            fileText(sharedOf(data) / (std::string(flows::kSharedListName) + ".pasteboard")), nullptr, false);
        if (file.is_discarded() || !file.contains("items") || !file["items"].contains(flows::kSharedListName)) {
            return nullptr;
        }
        const auto text = Base64::decode(file["items"][flows::kSharedListName].get<std::string>());
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json(nullptr);
    }

    // The list's records of `login`, matched as the game matches logins.
    static std::vector<nlohmann::json> sharedRecordsOf(const fs::path& data, const std::string& login)
    {
        std::vector<nlohmann::json> records;
        const nlohmann::json list = sharedListOf(data);
        for (const auto& record : list.is_array() ? list : nlohmann::json::array()) {
            std::string name = record.value("name", "");
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (name == login) {
                records.push_back(record);
            }
        }
        return records;
    }

    static nlohmann::json settingsIn(const fs::path& data)
    {
        return nlohmann::json::parse(fileText(data / "UserDefaults.json"), nullptr, false);
    }

    static bool logHas(const GameRun& run, const std::string& text) { return run.log.find(text) != std::string::npos; }

    // The assignments that preload the test's shim into the game with
    // `assignments` of its own; the sanitizer's other options stay.
    static std::string withShim(const std::string& assignments)
    {
        const char* set = std::getenv("ASAN_OPTIONS");
        const std::string options =
            (set != nullptr && *set != '\0' ? std::string(set) + ":" : std::string()) + "verify_asan_link_order=0";
        return "LD_PRELOAD=" + flows::shellQuoted(QUORVANE_LAUNCH_SHIM) + " ASAN_OPTIONS=" + flows::shellQuoted(options)
            + " " + assignments;
    }

    // A session played by touch from the home screen, to its clean exit.
    static GameRun playFromHome(const fs::path& data, const std::string& fixture, const std::string& seed,
                                const std::string& seconds)
    {
        GameRun run =
            flows::runGame(data, {"--seed", seed, "--taps", flows::flowFixture(fixture), "--seconds", seconds});
        EXPECT_EQ(run.exitCode, 0) << run.log;
        return run;
    }

    // The rows of `after` that `before` lacks, each as often as it lacks it.
    static Rows added(Rows after, const Rows& before)
    {
        for (const auto& row : before) {
            const auto at = std::find(after.begin(), after.end(), row);
            if (at != after.end()) {
                after.erase(at);
            }
        }
        return after;
    }

    static Rows sorted(Rows rows)
    {
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // kida and kidb from the sibling apps' list, kida playing, each with
    // answers of her own, to a clean exit that keeps them in the last good
    // copy.
    fs::path kidaAndKidb(const std::string& name, const std::string& environment = {})
    {
        const fs::path data = folder(name);
        flows::shareLearners(sharedOf(data), kKidaAndKidb);
        flows::launchStore(data, {}, environment);
        flows::addAnswersOf(storeOf(data), "kida", 2, 9000);
        flows::addAnswersOf(storeOf(data), "kidb", 2, 9100);
        flows::launchStore(data, {}, environment);
        EXPECT_EQ(learnersIn(lastGoodOf(data)), (Rows{{"kida"}, {"kidb"}}));
        return data;
    }

    static Rows answersOf(const fs::path& store, const std::string& login)
    {
        Rows rows;
        for (auto& row : answersIn(store)) {
            if (row[0] == login) {
                rows.push_back(row);
            }
        }
        return rows;
    }

    static Outcome aNameMadeAgainInOtherLetters(LearnerIdentityLaunchTest& test);
    static Outcome aSiblingsRemovalAKillTheNameMadeAgain(LearnerIdentityLaunchTest& test);
    static Outcome aChooserDeleteKilledBetweenItsWrites(LearnerIdentityLaunchTest& test);
    static Outcome twoRemovalsOfOneNameInOneMoment(LearnerIdentityLaunchTest& test);
    static Outcome theListRemovesThePlayerAndNamesAnother(LearnerIdentityLaunchTest& test, const std::string& list);
};

// By taps from the home screen: "Kidb" made with the chooser's New, a round
// of hers; a parent deletes her behind the grown-ups' gate and the child
// makes "kidb" with New; a round of the new kidb's (three answers on a new
// learner's board of this seed), then two more starts. The two rounds are
// of other seeds, so no answer of one is an answer of the other.
Outcome LearnerIdentityLaunchTest::aNameMadeAgainInOtherLetters(LearnerIdentityLaunchTest& test)
{
    const fs::path data = test.folder("other-letters");
    flows::shareLearners(sharedOf(data), R"([{"name":"Kida","grade":"G1","active":true,"deleted":false}])");
    std::vector<GameRun> starts;
    starts.push_back(playFromHome(data, "chooser-new-Kidb.taps", "7", "13"));
    EXPECT_EQ(learnersIn(storeOf(data)), (Rows{{"kida"}, {"kidb"}}));
    starts.push_back(flows::playPracticeRound(data, "8"));
    const Rows oldKidb = answersOf(storeOf(data), "kidb");
    EXPECT_FALSE(oldKidb.empty()) << "the first Kidb played";

    starts.push_back(playFromHome(data, "chooser-delete-Kidb-new-kidb.taps", "7", "20"));
    const Rows beforeRound = answersIn(storeOf(data));
    EXPECT_TRUE(beforeRound.empty()) << "the deletion took the first Kidb's answers";
    starts.push_back(flows::playPracticeRound(data, "7"));
    const Rows round = added(answersIn(storeOf(data)), beforeRound);
    std::cout << "the new kidb's round recorded " << round.size() << " answers\n";
    for (const auto& answer : round) {
        EXPECT_EQ(std::count(oldKidb.begin(), oldKidb.end(), answer), 0) << "an answer of the first Kidb's came back";
    }
    for (int i = 0; i < 2; ++i) {
        starts.push_back(flows::launchStore(data));
    }
    const auto oneKidb = [data] {
        const auto records = sharedRecordsOf(data, "kidb");
        ASSERT_EQ(records.size(), 1u) << sharedListOf(data).dump();
        EXPECT_FALSE(records[0].value("deleted", true)) << sharedListOf(data).dump();
    };
    return {data, round, Rows{{"kida"}, {"kidb"}}, starts, true, oneKidb};
}

// A sibling app removes kidb (her answers in the last good copy); the game
// is killed while kida plays a round, once its answers are saved. The
// sibling makes kidb again, the game starts and kidb plays three answers;
// then two more starts.
Outcome LearnerIdentityLaunchTest::aSiblingsRemovalAKillTheNameMadeAgain(LearnerIdentityLaunchTest& test)
{
    const fs::path data = test.kidaAndKidb("removal-kill");
    flows::shareLearners(sharedOf(data), kKidbRemoved);
    const fs::path look = test.scratch("peek-removal-kill");
    flows::killRoundOnceSaved(data, look, "7");
    // What the folder held at the kill, read on a copy of its files.
    flows::peekStore(data, look, "SELECT 1");
    EXPECT_EQ(learnersIn(storeOf(look)), Rows{{"kida"}}) << "the removal was saved before the kill";
    Rows answers = answersOf(storeOf(look), "kida");
    EXPECT_GT(answers.size(), 2u) << "kida's round saved answers";

    flows::shareLearners(sharedOf(data), kKidbMadeAgain);
    std::vector<GameRun> starts;
    starts.push_back(flows::launchStore(data));
    EXPECT_EQ(learnersIn(storeOf(data)), (Rows{{"kida"}, {"kidb"}}));
    flows::addAnswersOf(storeOf(data), "kidb", 3, 9200);
    const Rows kidb = answersOf(storeOf(data), "kidb");
    EXPECT_EQ(kidb.size(), 3u) << "only the new kidb's answers";
    answers.insert(answers.end(), kidb.begin(), kidb.end());
    for (int i = 0; i < 2; ++i) {
        starts.push_back(flows::launchStore(data));
    }
    return {data, sorted(answers), Rows{{"kida"}, {"kidb"}}, starts};
}

// A parent deletes kidb in the chooser behind the grown-ups' gate; the game
// is killed as it writes the sibling apps' list, after the store and the
// settings (the fixture's later taps never come). Then two more starts.
Outcome LearnerIdentityLaunchTest::aChooserDeleteKilledBetweenItsWrites(LearnerIdentityLaunchTest& test)
{
    const fs::path data = test.kidaAndKidb("delete-killed");
    const Rows kida = answersOf(storeOf(data), "kida");
    const fs::path held = test.scratch("delete-killed-held");
    const std::string environment = withShim("QUORVANE_SHIM_HOLD_RENAME_ONTO="
                                             + flows::shellQuoted(std::string(flows::kSharedListName) + ".pasteboard")
                                             + " QUORVANE_SHIM_HELD_MARKER=" + flows::shellQuoted(held.string()));
    bool killed = false;
    const GameRun deletion = flows::runGameUntil(
        data, {"--seed", "7", "--taps", flows::flowFixture("chooser-delete-Kidb-new-kidb.taps"), "--seconds", "30"},
        [&] { return fs::exists(held); }, &killed, 300.0, environment);
    EXPECT_TRUE(killed) << deletion.log;
    const fs::path look = test.scratch("peek-delete-killed");
    EXPECT_EQ(flows::peekStore(data, look, "SELECT login FROM Student ORDER BY 1"), Rows{{"kida"}})
        << "the deletion was saved before the kill";
    EXPECT_EQ(sharedRecordsOf(data, "kidb").at(0).value("deleted", true), false) << "the list was not written";

    std::vector<GameRun> starts;
    for (int i = 0; i < 2; ++i) {
        starts.push_back(flows::launchStore(data));
        EXPECT_EQ(learnersIn(storeOf(data)), Rows{{"kida"}}) << "after start " << i + 1;
    }
    const auto listLearnsIt = [data] {
        const auto records = sharedRecordsOf(data, "kidb");
        ASSERT_EQ(records.size(), 1u) << sharedListOf(data).dump();
        EXPECT_TRUE(records[0].value("deleted", false)) << "the list names kidb removed: " << sharedListOf(data).dump();
    };
    return {data, kida, Rows{{"kida"}}, starts, true, listLearnsIt};
}

// With the wall clock standing still, the sibling apps' list removes kidb;
// she is made again and plays; the list removes her again, at the same
// moment. Each to a clean exit, then two more starts.
Outcome LearnerIdentityLaunchTest::twoRemovalsOfOneNameInOneMoment(LearnerIdentityLaunchTest& test)
{
    const std::string still = withShim("QUORVANE_SHIM_WALL_CLOCK=1700000000");
    const fs::path data = test.kidaAndKidb("one-moment", still);
    const Rows kida = answersOf(storeOf(data), "kida");
    std::vector<GameRun> starts;
    flows::shareLearners(sharedOf(data), kKidbRemoved);
    starts.push_back(flows::launchStore(data, {}, still));
    EXPECT_EQ(learnersIn(lastGoodOf(data)), Rows{{"kida"}});

    flows::shareLearners(sharedOf(data), kKidbMadeAgain);
    starts.push_back(flows::launchStore(data, {}, still));
    flows::addAnswersOf(storeOf(data), "kidb", 3, 9200);
    starts.push_back(flows::launchStore(data, {}, still));
    EXPECT_EQ(answersOf(lastGoodOf(data), "kidb").size(), 3u) << "the copy holds the new kidb's answers";

    flows::shareLearners(sharedOf(data), kKidbRemoved);
    starts.push_back(flows::launchStore(data, {}, still));
    for (int i = 0; i < 2; ++i) {
        starts.push_back(flows::launchStore(data, {}, still));
    }
    return {data, kida, Rows{{"kida"}}, starts};
}

// kidb plays (the sibling apps' list named her active at the first start),
// kida beside her; the list then removes kidb and names kida active, its
// records in the order given.
Outcome LearnerIdentityLaunchTest::theListRemovesThePlayerAndNamesAnother(LearnerIdentityLaunchTest& test,
                                                                          const std::string& list)
{
    const fs::path data = test.folder("list-order");
    flows::shareLearners(sharedOf(data), kKidbMadeAgain);
    flows::launchStore(data);
    EXPECT_EQ(settingsIn(data).value("studentLogin", ""), "kidb");
    flows::addAnswersOf(storeOf(data), "kida", 2, 9000);
    flows::addAnswersOf(storeOf(data), "kidb", 2, 9100);
    const Rows kida = answersOf(storeOf(data), "kida");
    flows::launchStore(data);

    flows::shareLearners(sharedOf(data), list);
    const GameRun start = flows::launchStore(data);
    const auto kidaPlays = [data, start] {
        EXPECT_TRUE(logHas(start, "The menu greets 'Kida'")) << start.log;
        const auto screens = flows::screensEntered(start.log);
        EXPECT_EQ(std::count(screens.begin(), screens.end(), "SelectUserLayer"), 0) << start.log;
        EXPECT_EQ(settingsIn(data).value("studentLogin", ""), "kida");
    };
    return {data, kida, Rows{{"kida"}}, {start}, true, kidaPlays};
}

// The stories, each a member of the table below.
const std::vector<Story>& stories()
{
    static const std::vector<Story> table = {
        {"a name made again in other letters", &LearnerIdentityLaunchTest::aNameMadeAgainInOtherLetters},
        {"a sibling's removal, a kill, the name made again",
         &LearnerIdentityLaunchTest::aSiblingsRemovalAKillTheNameMadeAgain},
        {"a chooser delete killed between its writes",
         &LearnerIdentityLaunchTest::aChooserDeleteKilledBetweenItsWrites},
        {"two removals of one name in one moment", &LearnerIdentityLaunchTest::twoRemovalsOfOneNameInOneMoment},
        {"the list names kida active, then kidb removed",
         [](LearnerIdentityLaunchTest& test) {
             return LearnerIdentityLaunchTest::theListRemovesThePlayerAndNamesAnother(test, kKidbRemoved);
         }},
        {"the list names kidb removed, then kida active",
         [](LearnerIdentityLaunchTest& test) {
             return LearnerIdentityLaunchTest::theListRemovesThePlayerAndNamesAnother(
                 test,
                 R"([{"name":"Kidb","grade":"G1","active":false,"deleted":true},)"
                 R"({"name":"Kida","grade":"G1","active":true,"deleted":false}])");
         }},
    };
    return table;
}

TEST_P(LearnerIdentityLaunchTest, EveryStartKeepsTheLearnersTheFamilyLeft)
{
    const Story& story = GetParam();
    const Outcome outcome = story.run(*this);
    const Rows after = sorted(answersIn(storeOf(outcome.data)));
    std::cout << story.name << ": " << outcome.answers.size() << " answers expected, " << after.size()
              << " in the store\n";
    EXPECT_EQ(after, sorted(outcome.answers));
    EXPECT_EQ(learnersIn(storeOf(outcome.data)), outcome.learners);
    if (outcome.lastGoodToo) {
        EXPECT_EQ(sorted(answersIn(lastGoodOf(outcome.data))), sorted(outcome.answers)) << "the last good copy";
        EXPECT_EQ(learnersIn(lastGoodOf(outcome.data)), outcome.learners) << "the last good copy";
    }
    for (std::size_t i = 0; i < outcome.starts.size(); ++i) {
        const GameRun& start = outcome.starts[i];
        for (const std::string& told : lossTold()) {
            EXPECT_FALSE(logHas(start, told)) << "start " << i + 1 << " told \"" << told << "\":\n" << start.log;
        }
        EXPECT_EQ(errorLines(start.log), std::vector<std::string>{}) << "start " << i + 1;
    }
    if (outcome.alsoCheck) {
        outcome.alsoCheck();
    }
}

INSTANTIATE_TEST_SUITE_P(Stories, LearnerIdentityLaunchTest, ::testing::ValuesIn(stories()),
                         [](const ::testing::TestParamInfo<Story>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             }
                             return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LearnerIdentityLaunchTest);

} // namespace
} // namespace learner_identity
} // namespace quorvane
