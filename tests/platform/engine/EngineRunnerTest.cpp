// The headless run of the game executable.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/EngineRunner.h"
#include "platform/engine/Label.h"
#include "platform/foundation/MainQueue.h"
#include "support/EngineTest.h"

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
