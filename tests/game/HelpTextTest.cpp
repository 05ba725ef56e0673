// `quorvane --help` run as a person runs it: the text must name every screen
// that `--screen NAME` opens, and those exist only once every folder of the
// game has registered its own, so the list is checked against the registry
// the whole game fills.
#include <gtest/gtest.h>

#include <string>

#include "game/GameStartup.h"
#include "shell/screens/ScreenRegistry.h"
#include "support/GameRun.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

class HelpTextTest : public TestEnvironment {};

TEST_F(HelpTextTest, HelpNamesEveryScreenTheGameRegisters)
{
    const flows::GameRun run = flows::runGame(documentsDirectory() / "game", {"--help"});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    const std::size_t section = run.log.find("Screens (--screen NAME):");
    ASSERT_NE(section, std::string::npos) << run.log;
    const std::string listed = " " + run.log.substr(section) + " ";

    GameStartup::registerAll();
    const std::vector<std::string> names = ScreenRegistry::registry.names();
    // The board and the home screen at least; an empty registry would pass
    // any list.
    ASSERT_GT(names.size(), 2U);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::size_t at = listed.find(" " + name);
        ASSERT_NE(at, std::string::npos) << listed;
        const char after = listed[at + 1 + name.size()];
        EXPECT_TRUE(after == ' ' || after == '\n') << listed;
    }
}

} // namespace
} // namespace quorvane
