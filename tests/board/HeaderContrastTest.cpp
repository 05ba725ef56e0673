// The prompt and the timer at the top of the board read clearly on the sky:
// each reaches the 4.5:1 contrast asked of body text, measured on the
// rendered frame (headless) against the pixels around it, on both layouts
// and in the timer's last seconds, when it turns red; so do the card of a
// wrong answer and its "Tap to Continue".
#include <gtest/gtest.h>

#include "BoardSceneTest.h"
#include "data/settings/QuorvaneConfiguration.h"
#include "platform/engine/Label.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "shell/media/FontUtil.h"
#include "shell/media/WebpTextureLoader.h"
#include "support/TextContrast.h"

namespace quorvane {
namespace {

constexpr double kReadableContrast = 4.5;

class HeaderContrastTest : public BoardSceneTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        setUpFor(GetParam() ? DeviceProfile::phone() : DeviceProfile::tablet());
        FontUtil::installFontTable();
        loader = WebpTextureLoader::install();
        const Size pixels = director().getWinSizeInPixels();
        backend = HeadlessBackend::create(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
        ASSERT_NE(backend, nullptr);
        director().setBackend(backend);
    }

    void TearDown() override
    {
        if (loader) {
            loader->waitForPendingWrites();
        }
        BoardSceneTest::TearDown();
    }

    double contrastOf(const std::shared_ptr<Label>& label)
    {
        if (!label) {
            ADD_FAILURE() << "no label";
            return 0.0;
        }
        const auto ratio = test::labelContrast(director(), *label);
        if (!ratio) {
            ADD_FAILURE() << "no frame";
            return 0.0;
        }
        return *ratio;
    }

    std::shared_ptr<WebpTextureLoader> loader;
    std::shared_ptr<HeadlessBackend> backend;
};

TEST_P(HeaderContrastTest, PromptAndTimerReadOnTheSkyAlsoInTheLastSeconds)
{
    auto board = show(VortleScene::scene(VortleScene::ScreenName, GameBoardDetail::ModePractice));
    ASSERT_TRUE(board);
    ASSERT_FALSE(board->promptLabel()->getString().empty());
    EXPECT_GE(contrastOf(board->promptLabel()), kReadableContrast) << board->promptLabel()->getString();
    EXPECT_GE(contrastOf(board->timerLabel()), kReadableContrast) << board->timerLabel()->getString();

    // The last seconds: the timer turns red and must still read.
    const int lastFew = QuorvaneConfiguration::getSharedInstance().lastFewSeconds();
    const auto& detail = board->playStrategy()->gameBoardDetail();
    detail->setCountTime(lastFew + 1);
    step(1.0 + kFrame);
    ASSERT_EQ(detail->countTime(), lastFew);
    EXPECT_GE(contrastOf(board->timerLabel()), kReadableContrast) << board->timerLabel()->getString();
}

// The card of a wrong answer and the "Tap to Continue" under it, over the
// board's bright cells.
TEST_P(HeaderContrastTest, TheWrongAnswerCardAndItsTapLabelRead)
{
    auto board = show(VortleScene::scene(VortleScene::ScreenName, GameBoardDetail::ModePractice));
    ASSERT_TRUE(board);
    board->flashMsg("7 + 5 is not 13", 0, "");
    step(kFrame);
    const auto& shown = board->getFlashSprites();
    ASSERT_EQ(shown.size(), 2u);
    const auto tap = std::dynamic_pointer_cast<Label>(shown[1]);
    ASSERT_TRUE(tap);
    ASSERT_EQ(tap->getString(), "Tap to Continue");
    EXPECT_GE(contrastOf(tap), kReadableContrast);
    EXPECT_GE(contrastOf(board->getFlashMessage()->getLabel()), kReadableContrast);
}

INSTANTIATE_TEST_SUITE_P(Layouts, HeaderContrastTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Phone" : "Tablet"; });

} // namespace
} // namespace quorvane
