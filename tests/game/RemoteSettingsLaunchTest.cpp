// The game binary given remote settings no settings service would send: a
// file nested 50,000 levels deep (about 100 KB) once crashed every launch
// while the saved copy was written. The launch and the next one must end
// well, with the learner and the last good saved copy as they were.
#include <gtest/gtest.h>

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

} // namespace
} // namespace quorvane
