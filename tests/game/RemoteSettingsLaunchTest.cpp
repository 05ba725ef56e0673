// The game binary given remote settings no settings service would send: a
// file nested 50,000 levels deep (about 100 KB) once crashed every launch
// while the saved copy was written. The launch and the next one must end
// well, with the learner and the last good saved copy as they were. And a
// copy too large for what is left of a full disk is no concern of the
// child's: the full-disk alert is for the learner's data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using flows::GameRun;
using flows::runGame;
using Rows = std::vector<std::vector<std::string>>;

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class RemoteSettingsLaunchTest : public TestEnvironment {
protected:
    fs::path data() const { return documentsDirectory() / "game"; }
    fs::path dataHome() const { return temporaryDirectory() / "data-home"; }

    GameRun launch(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> all = {"--seconds", "1"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return runGame(data(), all, dataHome());
    }
};

TEST_F(RemoteSettingsLaunchTest, ASourceNestedFiftyThousandLevelsIsRefusedAndEveryLaunchEndsWell)
{
    flows::shareLearners(dataHome() / "quorvane-shared");
    const fs::path good = temporaryDirectory() / "good.json";
    std::ofstream(good) << "{\n  \"hintsEnabled\": false\n}\n";
    const GameRun first = launch({"--remote-settings", good.string()});
    ASSERT_EQ(first.exitCode, 0) << first.log;
    const fs::path saved = data() / "remote-settings" / "saved.json";
    ASSERT_EQ(fileText(saved), R"({"hintsEnabled":false})") << "saved compact";

    const fs::path deep = temporaryDirectory() / "deep.json";
    std::ofstream(deep) << R"({"hintsEnabled": true, "a": )" << std::string(50000, '[') << std::string(50000, ']')
                        << "}";
    for (const char* which : {"the launch given the file", "the next launch given it again"}) {
        SCOPED_TRACE(which);
        const GameRun run = launch({"--remote-settings", deep.string()});
        EXPECT_EQ(run.exitCode, 0) << run.log;
        EXPECT_EQ(flows::errorLines(run.log), std::vector<std::string>{}) << run.log;
        EXPECT_NE(run.log.find("nests deeper than 16 levels"), std::string::npos) << run.log;
        EXPECT_EQ(fileText(saved), R"({"hintsEnabled":false})") << "the last good copy stays";
    }
    const GameRun last = launch({});
    EXPECT_EQ(last.exitCode, 0) << last.log;
    EXPECT_EQ(flows::queryStore(data(), "SELECT count(*) FROM Student WHERE login = 'mia'"), (Rows{{"1"}}));
}

// The data folder on a small disk of its own (a tmpfs in a user and mount
// namespace), filled until 1.5 MB are left: the store keeps saving, and a
// 2.5 MB copy of the remote settings does not fit.
TEST_F(RemoteSettingsLaunchTest, ACopyThatDoesNotFitOnAFullDiskRaisesNoAlertForTheChild)
{
    if (std::system("unshare -rm true > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no user and mount namespaces here to make a small disk";
    }
    flows::shareLearners(dataHome() / "quorvane-shared");
    const fs::path small = temporaryDirectory() / "small.json";
    std::ofstream(small) << R"({"hintsEnabled": false})";
    const fs::path large = temporaryDirectory() / "large.json";
    std::ofstream(large) << R"({"hintsEnabled": false, "pad": ")" << std::string(2500000, 'x') << "\"}";
    const fs::path disk = temporaryDirectory() / "disk";
    const fs::path kept = temporaryDirectory() / "kept";
    fs::create_directories(disk);
    fs::create_directories(kept);
    const auto launch = [&](const fs::path& source, const std::string& name) {
        return "XDG_DATA_HOME=" + flows::shellQuoted(dataHome().string()) + " " + QUORVANE_EXECUTABLE
            + " --headless --seconds 1 --data-dir " + flows::shellQuoted(disk.string()) + " --remote-settings "
            + flows::shellQuoted(source.string()) + " > " + flows::shellQuoted((kept / (name + ".log")).string())
            + " 2>&1; echo $? > " + flows::shellQuoted((kept / (name + ".status")).string()) + "; ";
    };
    const std::string script = "mount -t tmpfs -o size=24m tmpfs " + flows::shellQuoted(disk.string()) + " && "
        + launch(small, "first") + "free=$(df -k --output=avail " + flows::shellQuoted(disk.string())
        + " | tail -1); dd if=/dev/zero of=" + flows::shellQuoted((disk / "filler").string())
        + " bs=1k count=$((free - 1500)) 2> /dev/null; " + launch(large, "full") + "rm "
        + flows::shellQuoted((disk / "filler").string()) + "; cp -a " + flows::shellQuoted(disk.string() + "/.") + " "
        + flows::shellQuoted(kept.string() + "/data");
    ASSERT_EQ(std::system(("unshare -rm sh -c " + flows::shellQuoted(script)).c_str()), 0);

    for (const char* name : {"first", "full"}) {
        SCOPED_TRACE(name);
        const std::string log = fileText(kept / (std::string(name) + ".log"));
        EXPECT_EQ(fileText(kept / (std::string(name) + ".status")), "0\n") << log;
        EXPECT_EQ(flows::errorLines(log), std::vector<std::string>{}) << log;
        EXPECT_EQ(log.find("No room to save"), std::string::npos) << log;
        EXPECT_EQ(log.find("progress cannot be saved"), std::string::npos) << log;
    }
    EXPECT_NE(fileText(kept / "full.log").find("is not written: the disk is full"), std::string::npos);
    EXPECT_EQ(fileText(kept / "data" / "remote-settings" / "saved.json"), R"({"hintsEnabled":false})");
    EXPECT_EQ(flows::queryStore(kept / "data", "SELECT count(*) FROM Student WHERE login = 'mia'"), (Rows{{"1"}}));
}

} // namespace
} // namespace quorvane
