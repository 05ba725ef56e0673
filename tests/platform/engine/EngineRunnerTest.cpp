// The headless run of the game executable.
#include <gtest/gtest.h>

#include "platform/engine/EngineRunner.h"
#include "platform/engine/Label.h"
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

} // namespace
} // namespace quorvane
