// The OpenGL probe's side in the game's process: it runs a program with the
// probe's option, none of our open files, and reads back one line of answer
// in bounds, whatever the program does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/engine/sdl/OpenGlProbe.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

class OpenGlProbeTest : public TestEnvironment {
protected:
    // A shell script standing in for the game's executable.
    std::filesystem::path script(const std::string& name, const std::string& body)
    {
        const auto path = temporaryDirectory() / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
};

TEST_F(OpenGlProbeTest, TheAnswerLineIsReadWhateverSurroundsIt)
{
    const std::string prefix = OpenGlProbe::kAnswerPrefix;
    struct Case {
        const char* name;
        std::string body;
        std::optional<std::string> answer;
    };
    const Case cases[] = {
        {"a software rasteriser", "echo '" + prefix + "llvmpipe (LLVM 15.0.6, 256 bits)'",
         "llvmpipe (LLVM 15.0.6, 256 bits)"},
        {"no OpenGL renderer", "echo '" + prefix + "'", ""},
        {"other lines first, and after", "echo 'MESA: warning'; echo '" + prefix + "softpipe'; echo more", "softpipe"},
        {"asked with the option alone",
         "[ \"$#\" = 1 ] && [ \"$1\" = " + std::string(OpenGlProbe::kOption) + " ] && echo '" + prefix
             + "asked rightly'",
         "asked rightly"},
        {"bytes that are not a name", "printf '" + prefix + "gl\\001\\351x\\n'", "gl??x"},
        {"a name beyond its bound", "printf '" + prefix + "%0300d\\n' 7",
         std::string(OpenGlProbe::kMostNameBytes, '0')},
        {"a line cut short by the end", "printf '" + prefix + "llvmpipe'", std::nullopt},
        {"nothing said", "exit 0", std::nullopt},
        {"a crash", "kill -SEGV $$", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OpenGlProbe::ask(script("probe", c.body)), c.answer);
    }
}

TEST_F(OpenGlProbeTest, AProbeThatHangsIsGivenUpAndEnded)
{
    const auto pidFile = temporaryDirectory() / "pid";
    const auto hanging = script("hanging", "echo $$ > '" + pidFile.string() + "'; exec sleep 30");
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(OpenGlProbe::ask(hanging, std::chrono::milliseconds(300)), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // Ended and reaped, not left sleeping.
    pid_t pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0);
    EXPECT_NE(kill(pid, 0), 0);
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(OpenGlProbeTest, TheProbeGetsNoneOfOurFilesAndAMissingProgramIsNoAnswer)
{
    // Open without close-on-exec, as the store's and the lock's files may be.
    const auto ours = temporaryDirectory() / "ours";
    std::ofstream(ours) << "store";
    const int held = open(ours.c_str(), O_RDONLY);
    ASSERT_GE(held, 3);
    const std::string prefix = OpenGlProbe::kAnswerPrefix;
    const auto probe = script("probe",
                              "if [ -e /proc/self/fd/" + std::to_string(held) + " ]; then echo '" + prefix
                                  + "inherited'; else echo '" + prefix + "clean'; fi");
    EXPECT_EQ(OpenGlProbe::ask(probe), "clean");
    close(held);

    EXPECT_EQ(OpenGlProbe::ask(temporaryDirectory() / "no-such-program"), std::nullopt);
}

} // namespace
} // namespace quorvane
