// The headless run of the game executable.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/engine/EngineRunner.h"
#include "platform/engine/Label.h"
#include "platform/foundation/MainQueue.h"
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

// Headless game time waits for what a frame asked after every frame, with
// the clock standing still, and before the run ends it runs frames of no
// time while answers come, an answer asking again included: nothing the
// run asked is left unanswered, and no answer runs past its end.
TEST_F(EngineRunnerTest, AHeadlessRunSettlesEveryFrameAndRunsTheLastAnswersBeforeItEnds)
{
    EngineRunner::Options options;
    options.headless = true;
    options.seconds = 1.0;
    std::vector<double> settledAt;
    std::vector<double> answeredAt;
    int answersToCome = 0;
    options.settle = [&](const std::function<bool()>& stopped) {
        EXPECT_FALSE(stopped());
        settledAt.push_back(clock().now());
        if (answersToCome == 0) {
            return false;
        }
        --answersToCome;
        MainQueue::getSharedInstance().async([&] {
            answeredAt.push_back(clock().now());
            answersToCome += answeredAt.size() == 1 ? 1 : 0; // the first answer asks again
        });
        return true;
    };
    EngineRunner runner(options);
    ASSERT_TRUE(runner.start());
    director().runWithScene(EngineRunner::createPlaceholderScene());
    const double start = clock().now();
    // Asked in the last frame, as a tap at the end would.
    MainQueue::getSharedInstance().asyncAfter(1.0, [&answersToCome] { answersToCome = 1; });
    EXPECT_EQ(runner.run(), EngineRunner::kExitSuccess);
    EXPECT_NEAR(clock().now() - start, 1.0, 1e-9);
    EXPECT_EQ(answeredAt.size(), 2u) << "every answer ran before the end";
    for (const double at : answeredAt) {
        EXPECT_NEAR(at - start, 1.0, 1e-9) << "no game time past the end";
    }
    const double frame = director().getAnimationInterval();
    ASSERT_GE(settledAt.size(), 30u);
    for (std::size_t i = 0; i + 1 < 30; ++i) {
        EXPECT_NEAR(settledAt[i] - start, static_cast<double>(i + 1) * frame, 1e-9) << "after frame " << i + 1;
    }
}

} // namespace
} // namespace quorvane
