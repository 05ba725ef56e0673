// The OpenGL probe's process, forked from this one with a stand-in for the
// driver: asked, its answer comes back in bounds whatever it does; not
// asked, it ends without doing anything; and it is never forked beside
// other threads.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/engine/sdl/OpenGlProbe.h"
#include "platform/foundation/StopRequest.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

class OpenGlProbeTest : public TestEnvironment {
protected:
    void TearDown() override
    {
        OpenGlProbe::cancel();
        TestEnvironment::TearDown();
    }

    // Whether the process of that id is gone (ended and reaped).
    static bool gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

    // The id the probe wrote to the file as it was asked.
    static pid_t probeId(const std::filesystem::path& file)
    {
        pid_t pid = 0;
        std::ifstream(file) >> pid;
        return pid;
    }

    // Writes the probe's process id to the file, then does `then`.
    OpenGlProbe::Asking noting(const std::filesystem::path& file, OpenGlProbe::Asking then)
    {
        return [file, then] {
            std::ofstream(file) << getpid();
            return then();
        };
    }
};

TEST_F(OpenGlProbeTest, TheAnswerComesBackInBounds)
{
    struct Case {
        const char* name;
        std::string said;
        std::string answer;
    };
    const Case cases[] = {
        {"a software rasteriser", "llvmpipe (LLVM 15.0.6, 256 bits)", "llvmpipe (LLVM 15.0.6, 256 bits)"},
        {"no OpenGL renderer", "", ""},
        {"bytes that are not a name, and a second line", "gl\001\351x\nsecond line", "gl??x"},
        {"a name beyond its bound", std::string(300, 'x'), std::string(OpenGlProbe::kMostNameBytes, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenGlProbe::forkWaiting([said = c.said] { return said; }));
        OpenGlProbe::start();
        EXPECT_EQ(OpenGlProbe::answer(), c.answer);
        EXPECT_FALSE(OpenGlProbe::isWaiting());
    }
}

TEST_F(OpenGlProbeTest, AProbeThatCrashesOrHangsIsNoAnswerAndIsEnded)
{
    const auto idFile = temporaryDirectory() / "probe-id";
    struct Case {
        const char* name;
        OpenGlProbe::Asking asking;
    };
    const Case cases[] = {
        {"crashes",
         [] {
             raise(SIGKILL);
             return std::string("never");
         }},
        {"hangs",
         [] {
             sleep(30);
             return std::string("too late");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(idFile);
        ASSERT_TRUE(OpenGlProbe::forkWaiting(noting(idFile, c.asking)));
        const auto asked = std::chrono::steady_clock::now();
        OpenGlProbe::start();
        EXPECT_EQ(OpenGlProbe::answer(std::chrono::milliseconds(300)), std::nullopt);
        // Well short of the hanging probe's 30 s, however busy the machine.
        EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(20));
        const pid_t pid = probeId(idFile);
        ASSERT_GT(pid, 0);
        EXPECT_TRUE(gone(pid));
    }
}

TEST_F(OpenGlProbeTest, AProbeNotAskedEndsWithoutAsking)
{
    const auto idFile = temporaryDirectory() / "probe-id";
    ASSERT_TRUE(OpenGlProbe::forkWaiting(noting(idFile, [] { return std::string("llvmpipe"); })));
    EXPECT_TRUE(OpenGlProbe::isWaiting());
    OpenGlProbe::cancel();
    EXPECT_FALSE(OpenGlProbe::isWaiting());
    EXPECT_FALSE(std::filesystem::exists(idFile)) << "the driver was asked";
    // Without a probe there is no answer, at once.
    EXPECT_EQ(OpenGlProbe::answer(), std::nullopt);
}

// The game catches SIGINT and SIGTERM from its first line, only to note a
// stop; the probe, forked after, must still end on them, as a process given
// the signal by its terminal or its session does.
TEST_F(OpenGlProbeTest, AProbeForkedAfterTheGameCaughtTheSignalsEndsOnThem)
{
    const auto idFile = temporaryDirectory() / "probe-id";
    StopRequest::catchSignals();
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove(idFile);
        ASSERT_TRUE(OpenGlProbe::forkWaiting(noting(idFile, []() -> std::string {
            for (;;) {
                pause();
            }
        })));
        OpenGlProbe::start();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (probeId(idFile) <= 0 && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const pid_t pid = probeId(idFile);
        ASSERT_GT(pid, 0);
        kill(pid, signal);
        siginfo_t ending{};
        while (std::chrono::steady_clock::now() < limit
               && waitid(P_PID, static_cast<id_t>(pid), &ending, WEXITED | WNOWAIT | WNOHANG) == 0
               && ending.si_pid == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(ending.si_code, CLD_KILLED) << "the probe is still running or ended otherwise";
        EXPECT_EQ(ending.si_status, signal);
        OpenGlProbe::cancel();
    }
    StopRequest::restoreDefaultHandlers();
}

TEST_F(OpenGlProbeTest, NoProbeIsForkedBesideOtherThreads)
{
    std::atomic<bool> done{false};
    std::thread other([&done] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_FALSE(OpenGlProbe::forkWaiting([] { return std::string("llvmpipe"); }));
    EXPECT_FALSE(OpenGlProbe::isWaiting());
    done = true;
    other.join();
}

} // namespace
} // namespace quorvane
