// The "Tap To Continue" under a bubble's words reads on the bubble's own art
// (the build's pictures, drawn headless): in every bubble picture, once the
// bubble has faded in and once its opacity is set outright, it reaches the
// 4.5:1 contrast asked of body text, as the coach's and the story's lines do.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Label.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "platform/foundation/FileLocations.h"
#include "shell/ShellTest.h"
#include "shell/media/FontUtil.h"
#include "shell/media/WebpTextureLoader.h"
#include "story/speech/SpeechBubble.h"
#include "story/speech/SpeechDirection.h"
#include "support/TextContrast.h"

namespace quorvane {
namespace {

// Compared with >=, so a ratio of exactly 4.5 passes.
constexpr double kReadableContrast = 4.5;

class SpeechBubbleContrastTest : public ShellTest {
protected:
    // The real bundle supplies the build's bubble pictures. A headless backend sized to the window
    // in pixels lets the scene be drawn for contrast measuring.
    void SetUp() override
    {
        ShellTest::SetUp();
        FileLocations::setBundleRoot(QUORVANE_TEST_BUNDLE);
        loader = WebpTextureLoader::install();
        const Size pixels = director().getWinSizeInPixels();
        backend = HeadlessBackend::create(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
        ASSERT_NE(backend, nullptr);
        director().setBackend(backend);
        scene = runScene();
    }

    // Pending loader writes are awaited before the base teardown; the check covers a loader that
    // was never installed.
    void TearDown() override
    {
        if (loader) {
            loader->waitForPendingWrites();
        }
        ShellTest::TearDown();
    }

    std::shared_ptr<WebpTextureLoader> loader;
    std::shared_ptr<HeadlessBackend> backend;
    std::shared_ptr<SceneNode> scene;
};

TEST_F(SpeechBubbleContrastTest, TheTapLabelReadsInEveryBubbleFadedInOrSet)
{
    const struct {
        const char* what;
        int direction;
    } bubbles[] = {
        {"the narrator's", SpeechDirectionNarrate}, {"left, down", SpeechDirectionLeftDown},
        {"right, down", SpeechDirectionRightDown},  {"left, up", SpeechDirectionLeftUp},
        {"right, up", SpeechDirectionRightUp},      {"left side", SpeechDirectionLeftSide},
        {"right side", SpeechDirectionRightSide},
    };
    for (const auto& shown : bubbles) {
        // Each bubble is tested twice: faded in over 0.5 s and stepped past the fade, and with
        // opacity set directly and stepped one frame.
        for (const bool faded : {true, false}) {
            SCOPED_TRACE(std::string(shown.what) + (faded ? ", faded in" : ", set"));
            const Size view = director().getWinSize();
            auto bubble = SpeechBubble::create("", FontUtil::StoryFont, 24, Point{view.width / 2, view.height / 2},
                                               "bubble", 1, shown.direction, view.width / 1.5);
            bubble->addToParent(*scene, 999);
            // The speech keeps the bubble's own font size and has no speaker node.
            bubble->updateSpeech("Hello! Your monster is hungry for candies.", shown.direction, nullptr,
                                 FontUtil::StoryFont, bubble->fontSize(), std::nullopt);
            if (faded) {
                bubble->fadeTo(1.0, 0.5);
                step(0.6);
            } else {
                bubble->updateIconOpacity(1.0, 1.0);
                step(kFrame);
            }
            const auto& tap = bubble->getTapToContinue();
            // The tap label must be visible before its contrast is measured, and an empty
            // measurement fails the test.
            ASSERT_TRUE(tap->isVisible());
            const auto ratio = test::labelContrast(director(), *tap);
            ASSERT_TRUE(ratio);
            EXPECT_GE(*ratio, kReadableContrast);
            // Removed before the next case, so no two bubbles are drawn together.
            bubble->removeFromParentAndCleanup(true);
        }
    }
}

} // namespace
} // namespace quorvane
