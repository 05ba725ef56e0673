// The headless run of the game executable.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/engine/EngineRunner.h"
#include "platform/engine/Label.h"
#include "platform/foundation/StopRequest.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

class EngineRunnerTest : public EngineTest {};

TEST_F(EngineRunnerTest, HeadlessRunForSecondsWritesTheLastFrame)
{
    EngineRunner::Options options;
    options.headless = true;
    options.seconds = 2.0;
    options.screenshot = temporaryDirectory() / "placeholder.png";
    EngineRunner runner(options);
    ASSERT_TRUE(runner.start());
    director().runWithScene(EngineRunner::createPlaceholderScene());
    const double start = clock().now();
    EXPECT_EQ(runner.run(), EngineRunner::kExitSuccess);
    EXPECT_NEAR(clock().now() - start, 2.0, 1e-9);
    EXPECT_GE(director().getTotalFrames(), 60u);

    auto image = Image::loadFile(*options.screenshot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 1024);
    // The background is warm at the top, pinker at the bottom; the name is drawn white in the middle.
    const Color top = image->getPixel(5, 5);
    const Color bottom = image->getPixel(5, 762);
    EXPECT_GT(top.g, bottom.g + 0.2);
    auto title = std::dynamic_pointer_cast<Label>(director().getRunningScene()->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), EngineRunner::kWindowTitle);
    const Rect box = title->getBoundingBox();
    int white = 0;
    for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
        const Color c = image->getPixel(x, 384);
        white += (c.r > 0.95 && c.g > 0.95 && c.b > 0.95) ? 1 : 0;
    }
    EXPECT_GT(white, 20);
}

// A stop asked while the game was starting, after SDL's events had started
// (SDL used to take the signals then), ends the run before its first frame,
// as a quit: the loop no longer forgets what was asked before it. In a forked
// copy of the test program, whose handlers and request are its own.
TEST_F(EngineRunnerTest, AStopAskedBeforeTheLoopEndsTheRunBeforeItsFirstFrame)
{
    enum Ending { kQuitAtOnce, kNoSdlEvents, kRunFailed, kLoopRan, kNotLogged };
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const pid_t child = fork();
        if (child == 0) {
            StopRequest::catchSignals();
            if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
                std::_Exit(kNoSdlEvents);
            }
            raise(signal);
            EngineRunner::Options options;
            options.headless = true;
            options.seconds = 600.0;
            EngineRunner runner(options);
            if (!runner.start()) {
                std::_Exit(kRunFailed);
            }
            director().runWithScene(EngineRunner::createPlaceholderScene());
            const double start = clock().now();
            test::LogCapture log;
            if (runner.run() != EngineRunner::kExitSuccess) {
                std::_Exit(kRunFailed);
            }
            if (clock().now() != start || director().getTotalFrames() != 0) {
                std::_Exit(kLoopRan);
            }
            const auto lines = log.lines();
            std::_Exit(std::find(lines.begin(), lines.end(), "Stopped by a signal; quitting") == lines.end()
                           ? kNotLogged
                           : kQuitAtOnce);
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), kQuitAtOnce);
    }
}

} // namespace
} // namespace quorvane
