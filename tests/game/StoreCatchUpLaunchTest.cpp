// A store that falls behind its last good copy, as people meet it: a backup
// tool puts an older store back, the disk fills while the copy is put back
// and frees later, the game is killed just after a parent's removal, a log
// of a copy of the same folder is put beside the store. Each runs through the
// game binary, and the answers in the store at the end are the ones the
// folder held before the harm: no start leaves the game behind its copy.
#include <gtest/gtest.h>

#include <cstdlib>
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
namespace store_catch_up {
namespace {

namespace fs = std::filesystem;
using flows::answersIn;
using flows::executeOnFile;
using flows::fileText;
using flows::GameRun;
using flows::kStoreFileName;
using flows::queryFile;
using flows::runGame;
using Rows = flows::StoreRows;

class StoreCatchUpLaunchTest : public TestEnvironment {
public:
    // The answers the folder's store holds at the end of a story, those it
    // must hold, and what the log must say.
    struct Outcome {
        fs::path store;
        Rows expected;
        std::string log;
        // The answers the store held as the harm left it.
        std::size_t found = 0;
    };

    static fs::path storeOf(const fs::path& data) { return flows::storeOf(data); }
    static GameRun launch(const fs::path& data) { return flows::launchStore(data); }
    static GameRun playRound(const fs::path& data, const std::string& seed)
    {
        return flows::playPracticeRound(data, seed);
    }
    Rows peek(const fs::path& data, const std::string& sql)
    {
        return flows::peekStore(data, temporaryDirectory() / ("peek-" + data.filename().string()), sql);
    }
    void killedRound(const fs::path& data, const std::string& seed)
    {
        flows::killRoundOnceSaved(data, temporaryDirectory() / ("peek-" + data.filename().string()), seed);
    }

    // Two rounds with clean exits; then a tool puts the store back as it was
    // after the first (the file alone: a clean exit leaves no log).
    Outcome aFilePutBackByATool()
    {
        const fs::path data = documentsDirectory() / "tool";
        playRound(data, "7");
        const fs::path log = storeOf(data).string() + "-wal";
        EXPECT_TRUE(!fs::exists(log) || fs::file_size(log) == 0) << "a clean exit leaves the file whole";
        const fs::path backup = temporaryDirectory() / "backup.sqlite";
        fs::copy_file(storeOf(data), backup);
        playRound(data, "8");
        const Rows expected = answersIn(storeOf(data));
        EXPECT_GT(expected.size(), answersIn(backup).size());
        fs::copy_file(backup, storeOf(data), fs::copy_options::overwrite_existing);
        for (const char* side : {"-wal", "-shm"}) {
            fs::remove(storeOf(data).string() + side);
        }
        const std::size_t found = answersIn(backup).size();
        const GameRun start = launch(data);
        return {storeOf(data), expected, start.log, found};
    }

    // The store cut short beside a copy larger than what the disk has free
    // (a small disk of its own: a tmpfs in a user and mount namespace); a
    // start then, and another once the disk has room.
    Outcome aDiskThatFillsThenFrees()
    {
        const fs::path source = documentsDirectory() / "disk-source";
        launch(source);
        // Enough answers that the copy is several times the seed.
        std::string inserts = "BEGIN;";
        for (int i = 0; i < 60000; ++i) {
            inserts += "INSERT INTO GameLog (entityId, equation, result, duration) VALUES (" + std::to_string(i + 1)
                + ", '" + std::to_string(i % 97) + "+" + std::to_string(i % 89) + "', 1, " + std::to_string(i) + ");";
        }
        executeOnFile(storeOf(source), inserts + "COMMIT;");
        const GameRun kept = launch(source);
        EXPECT_NE(kept.log.find("kept as its last good copy"), std::string::npos) << kept.log;
        const Rows expected = answersIn(storeOf(source));
        fs::resize_file(storeOf(source), 100000);

        const fs::path disk = temporaryDirectory() / "disk";
        const fs::path out = temporaryDirectory() / "out";
        fs::create_directories(disk);
        fs::create_directories(out);
        const auto start = [&](const std::string& name) {
            return "XDG_DATA_HOME=" + flows::shellQuoted((temporaryDirectory() / "xdg").string()) + " "
                + QUORVANE_EXECUTABLE + " --headless --seed 3 --seconds 2 --data-dir "
                + flows::shellQuoted(disk.string()) + " > " + flows::shellQuoted((out / (name + ".log")).string())
                + " 2>&1; echo $? > " + flows::shellQuoted((out / (name + ".status")).string()) + "; cp -a "
                + flows::shellQuoted(disk.string()) + " " + flows::shellQuoted((out / name).string()) + "; ";
        };
        const std::uintmax_t copyBytes = fs::file_size(storeOf(source).string() + ".last-good");
        const std::string filler = flows::shellQuoted((disk / "filler").string());
        // Room for the copy twice over, and then some; filled until half the
        // copy is left.
        const std::string script = "mount -t tmpfs -o size=" + std::to_string(copyBytes / 512 + 8192) + "k tmpfs "
            + flows::shellQuoted(disk.string()) + " && cp -a " + flows::shellQuoted(source.string() + "/.") + " "
            + flows::shellQuoted(disk.string()) + " && free=$(df -k --output=avail " + flows::shellQuoted(disk.string())
            + " | tail -1) && dd if=/dev/zero of=" + filler + " bs=1k count=$((free - "
            + std::to_string(copyBytes / 2048) + ")) 2> /dev/null; " + start("full") + "rm " + filler + "; "
            + start("room");
        EXPECT_EQ(std::system(("unshare -rm sh -c " + flows::shellQuoted(script)).c_str()), 0);

        const std::string full = fileText(out / "full.log");
        EXPECT_EQ(fileText(out / "full.status"), "0\n") << full;
        EXPECT_NE(full.find("Alert \"No room to save\""), std::string::npos) << full;
        EXPECT_EQ(full.find("starts afresh"), std::string::npos) << full;
        EXPECT_EQ(fs::file_size(storeOf(out / "full")), 100000u) << "no seed goes in place of the store on disk";
        EXPECT_EQ(fileText(out / "room.status"), "0\n");
        return {storeOf(out / "room"), expected, fileText(out / "room.log"), answersIn(storeOf(out / "full")).size()};
    }

    // Two learners; the sibling apps' list removes one and the game is
    // killed just after it took the removal in. A round afterwards is kept
    // in the last good copy, the removed learner in neither file.
    Outcome aKillAfterARemoval()
    {
        const fs::path data = documentsDirectory() / "removal";
        const fs::path shared = data.parent_path() / "removal-xdg" / "quorvane-shared";
        flows::shareLearners(shared);
        launch(data);
        flows::addTenAnswersOf(storeOf(data), "bo");
        launch(data);
        EXPECT_EQ(queryFile(storeOf(data).string() + ".last-good",
                            "SELECT count(*) FROM GameLog WHERE student = (SELECT pk FROM Student WHERE login = 'bo')"),
                  (Rows{{"10"}}));

        flows::shareLearners(shared,
                             R"([{"name":"Mia","grade":"G1","active":true,"deleted":false},)"
                             R"({"name":"Bo","grade":"G1","active":false,"deleted":true}])");
        // Killed as soon as the deletion is saved.
        bool killed = false;
        const GameRun removal = flows::runGameUntil(
            data, {"--seed", "3", "--seconds", "100"},
            [&] { return peek(data, "SELECT count(*) FROM Student WHERE login = 'bo'") == Rows{{"0"}}; }, &killed);
        EXPECT_TRUE(killed) << removal.log;
        const GameRun round = playRound(data, "8");
        EXPECT_NE(round.log.find("kept as its last good copy"), std::string::npos) << round.log;
        const Rows expected = answersIn(storeOf(data));
        EXPECT_EQ(queryFile(storeOf(data), "SELECT count(*) FROM Student WHERE login = 'bo'"), (Rows{{"0"}}));
        EXPECT_EQ(answersIn(storeOf(data).string() + ".last-good"), expected) << "the copy keeps the round";
        return {storeOf(data), expected, round.log, expected.size()};
    }

    // Two copies of one folder go their own ways: one plays a round to its
    // clean exit, the other is killed with answers in its log, and that log
    // is put beside the first's store without its index.
    Outcome aLogOfACopyOfTheFolder()
    {
        const fs::path first = documentsDirectory() / "sibling-b";
        const fs::path other = documentsDirectory() / "sibling-a";
        playRound(first, "7");
        fs::copy(first, other, fs::copy_options::recursive);
        playRound(first, "8");
        const Rows expected = answersIn(storeOf(first));
        killedRound(other, "9");
        fs::copy_file(storeOf(other).string() + "-wal", storeOf(first).string() + "-wal",
                      fs::copy_options::overwrite_existing);
        fs::remove(storeOf(first).string() + "-shm");
        // Read on a copy: an index SQLite made beside the store would vouch
        // for the log.
        const fs::path look = temporaryDirectory() / "as-found";
        fs::create_directories(look);
        for (const char* suffix : {"", "-wal"}) {
            fs::copy_file(storeOf(first).string() + suffix, look / (kStoreFileName + std::string(suffix)));
        }
        const std::size_t found = answersIn(look / kStoreFileName).size();
        const GameRun start = launch(first);
        return {storeOf(first), expected, start.log, found};
    }
};

TEST_F(StoreCatchUpLaunchTest, NoStoryLeavesTheGameBehindItsLastGoodCopy)
{
    struct Case {
        const char* story;
        std::function<Outcome(StoreCatchUpLaunchTest&)> run;
        // What the start must say of it, in the log.
        std::string logLine;
        bool needsSmallDisk = false;
    };
    const std::vector<Case> cases = {
        {"a file put back by a tool", &StoreCatchUpLaunchTest::aFilePutBackByATool,
         "Alert \"Oops!\": Some answers were missing from the learners' saved data"},
        {"a disk that fills then frees", &StoreCatchUpLaunchTest::aDiskThatFillsThenFrees, "its last good copy of",
         true},
        {"a kill after a removal", &StoreCatchUpLaunchTest::aKillAfterARemoval, "kept as its last good copy"},
        {"a log of a copy of the folder", &StoreCatchUpLaunchTest::aLogOfACopyOfTheFolder, "is not its own"},
    };
    const bool smallDisks = std::system("unshare -rm true > /dev/null 2>&1") == 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        if (c.needsSmallDisk && !smallDisks) {
            std::cout << "skipped: no user and mount namespaces here to make a small disk\n";
            continue;
        }
        const Outcome outcome = c.run(*this);
        const Rows after = answersIn(outcome.store);
        std::cout << c.story << ": " << outcome.expected.size() << " answers before, " << outcome.found
                  << " in the store as found, " << after.size() << " after the start\n";
        EXPECT_EQ(after, outcome.expected);
        EXPECT_NE(outcome.log.find(c.logLine), std::string::npos) << outcome.log;
        EXPECT_EQ(outcome.log.find("the copy is kept as it is"), std::string::npos) << outcome.log;
    }
}

} // namespace
} // namespace store_catch_up
} // namespace quorvane
