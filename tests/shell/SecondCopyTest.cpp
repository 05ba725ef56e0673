// A second copy of the game started on a data folder that a first copy is
// using: it says so and ends at once, touching nothing of the first's.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include "platform/foundation/ProcessLock.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

class SecondCopyTest : public TestEnvironment {
protected:
    static std::string readBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Runs the game on the folder; its exit status and everything it wrote.
    static std::pair<int, std::string> runGame(const fs::path& folder)
    {
        const std::string command =
            std::string(QUORVANE_EXECUTABLE) + " --headless --seconds 0.1 --data-dir '" + folder.string() + "' 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) {
            return {-1, {}};
        }
        std::string output;
        char buffer[4096];
        while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) {
            output.append(buffer, read);
        }
        const int status = ::pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
    }
};

TEST_F(SecondCopyTest, ASecondCopyOnTheSameFolderExitsWithStatus1AndLeavesTheStoreAlone)
{
    const fs::path folder = documentsDirectory() / "game";
    fs::create_directories(folder);
    const fs::path store = folder / "quorvane-model.sqlite";
    std::ofstream(store, std::ios::binary) << "the first copy's store";

    // The lock the first copy holds for its whole run.
    ProcessLock first;
    ASSERT_EQ(first.acquire(folder), ProcessLock::Result::Acquired);
    const auto [status, output] = runGame(folder);
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("already running"), std::string::npos) << output;
    EXPECT_NE(output.find(folder.string()), std::string::npos) << output;
    EXPECT_EQ(readBytes(store), "the first copy's store");
    EXPECT_FALSE(fs::exists(folder / "quorvane.log")) << "the first copy's log is not touched either";

    // Once the first copy has ended, the folder is free again.
    first.release();
    ProcessLock later;
    EXPECT_EQ(later.acquire(folder), ProcessLock::Result::Acquired);
    ProcessLock another;
    EXPECT_EQ(another.acquire(folder), ProcessLock::Result::HeldElsewhere);
}

} // namespace
} // namespace quorvane
