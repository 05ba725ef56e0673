/*
 * Checks the credits screen, whose title and scrolling list live as overlay views above the engine
 * scene. The tests cover the layout and colours of the list's 83 lines, the title, where the list
 * sits against the Exit button on tablet and phone, the per-tick scroll and its restart, and the
 * removal of the overlays when the scene is popped. openCredits resets the shared overlay
 * animation and window state, runs a plain scene and pushes the credits scene over it, then finds
 * the layer by tag. TearDown resets the same shared state, so overlays from one test are not
 * counted in the next. Overlay frames measure y from the top of the view and engine nodes from the
 * bottom, so comparisons between the two convert through the director.
 */
#include "menus/CreditsLayer.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/app/OverlayAnimation.h"
#include "platform/app/OverlayControlHost.h"
#include "platform/app/OverlayScrollView.h"
#include "platform/app/OverlayWindow.h"
#include "platform/app/TextView.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/DeviceProfile.h"
#include "shell/ShellTest.h"
#include "shell/media/FontUtil.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {
namespace {

class CreditsLayerTest : public ShellTest {
protected:
    // View height in points on the default device; the expected title, list and button positions
    // below are fractions of it.
    static constexpr double kHeight = 768.0;

    void SetUp() override
    {
        ShellTest::SetUp();
        openCredits();
    }

    // The credits pushed over another screen, on the current device.
    void openCredits()
    {
        // Both resets run before every opening, including the reopenings in the device loop, so
        // the root view holds only this opening's title and list.
        OverlayAnimation::resetForTesting();
        OverlayWindow::resetSharedInstanceForTesting();
        director().runWithScene(SceneNode::create());
        scene = CreditsLayer::scene();
        director().pushScene(scene);
        // Applies the push now instead of on a later frame, so the tests can read the layer's
        // overlays straight away.
        director().applyPendingSceneChange();
        credits = std::dynamic_pointer_cast<CreditsLayer>(scene->getChildByTag(CreditsLayer::LayerTag));
    }

    void TearDown() override
    {
        OverlayAnimation::resetForTesting();
        OverlayWindow::resetSharedInstanceForTesting();
        ShellTest::TearDown();
    }

    static std::shared_ptr<TextView> textOf(const OverlayView& view)
    {
        // Returns null for a view that is not a control host, or whose control is not a TextView;
        // the line loop relies on this to skip other subviews.
        const auto* host = dynamic_cast<const OverlayControlHost*>(&view);
        return host != nullptr ? host->getControlAs<TextView>() : nullptr;
    }

    std::shared_ptr<SceneNode> scene;
    std::shared_ptr<CreditsLayer> credits;
};

TEST_F(CreditsLayerTest, TheLinesComeInTheirColoursOneAndAHalfLinesApart)
{
    ASSERT_NE(credits, nullptr);
    const Color white = CreditsLayer::LineColor;
    const Color green = CreditsLayer::HeadingColor;
    // Blank lines before, between and after the sections, and each section's
    // heading with its number of lines.
    const std::vector<std::pair<const char*, int>> sections = {
        {"Artwork & Design", 2}, {"Script", 1},      {"Music", 2},   {"Voice Artists", 6},
        {"Developers", 2},       {"Game Design", 2}, {"Concept", 4}, {"Thanks", 1},
    };
    // 21 leading blank lines, then for each section a green heading and its lines, with two blanks
    // between sections, then 20 trailing blanks. That is 21 + 8 headings + 20 lines + 14 blanks +
    // 20 = 83.
    std::vector<std::pair<std::string, Color>> expected(21, {CreditsLayer::BlankLine, white});
    for (std::size_t s = 0; s < sections.size(); ++s) {
        if (s > 0) {
            expected.insert(expected.end(), 2, {CreditsLayer::BlankLine, white});
        }
        expected.emplace_back(sections[s].first, green);
        for (int line = 0; line < sections[s].second; ++line) {
            // An empty expectation means the line may hold any text except the blank line, as
            // checked below.
            expected.emplace_back("", white);
        }
    }
    expected.back().first =
        "To all our Early Adopters, Playtesters, Parents and Teachers who help us make this game what it is!";
    expected.insert(expected.end(), 20, {CreditsLayer::BlankLine, white});
    ASSERT_EQ(expected.size(), 83U);

    const auto& lines = credits->getScrollView()->getSubviews();
    const double refH = credits->getReferenceHeight();
    ASSERT_GT(refH, 0.0);
    EXPECT_DOUBLE_EQ(refH,
                     Label::create(CreditsLayer::SampleLine, FontUtil::headerFont(), FontUtil::candyFontSize())
                         ->getContentSize()
                         .height);
    // Line spacing is truncated to whole points. A reference height of 25 would give 37.5, so
    // lines would sit 37 points apart.
    const double spacing = std::trunc(1.5 * refH);
    std::size_t labels = 0;
    for (const auto& view : lines) {
        auto text = textOf(*view);
        if (!text) {
            continue;
        }
        SCOPED_TRACE(labels);
        ASSERT_LT(labels, expected.size());
        const auto& [wanted, color] = expected[labels];
        if (!wanted.empty()) {
            EXPECT_EQ(text->getText(), wanted);
        } else {
            EXPECT_NE(text->getText(), CreditsLayer::BlankLine);
            EXPECT_FALSE(text->getText().empty());
        }
        EXPECT_EQ(text->getTextColor(), color);
        // Each text line is placed at its index times the truncated spacing, counted from the top
        // of the list's content.
        EXPECT_DOUBLE_EQ(view->getFrame().origin.y, spacing * static_cast<double>(labels));
        // At least a line and a half, and tall enough for the words and the
        // text view's insets, so no line loses its lower part.
        EXPECT_GE(view->getFrame().size.height, 1.5 * refH);
        EXPECT_GE(view->getFrame().size.height, refH + 2.0 * TextView::kTextInset);
        EXPECT_DOUBLE_EQ(view->getFrame().size.width, 1024.0);
        ++labels;
    }
    EXPECT_EQ(labels, 83U);
    // The content height is not truncated: 83 lines × 1.5 reference heights = 124.5 reference
    // heights.
    EXPECT_DOUBLE_EQ(credits->getScrollView()->getScrollContentSize().height, 124.5 * refH);
    const Rect list = credits->getScrollView()->getFrame();
    // For 768 points, the list starts at least 768 / 6.8 ≈ 112.9 down from the top and is 0.8 ×
    // 768 = 614.4 tall.
    EXPECT_GE(list.origin.y, kHeight / 6.8);
    EXPECT_DOUBLE_EQ(list.size.height, 0.8 * kHeight);

    auto title = textOf(*credits->getCreditsHeader());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getText(), CreditsLayer::TitleText);
    EXPECT_EQ(title->getTextColor(), CreditsLayer::TitleColor);
    // The title sits 768 / 20 = 38.4 points below the top of the view.
    EXPECT_DOUBLE_EQ(credits->getCreditsHeader()->getFrame().origin.y, kHeight / 20.0);
    // A fifteenth of the height, or more: the title's words and the insets.
    EXPECT_GE(credits->getCreditsHeader()->getFrame().size.height, kHeight / 15.0);
    EXPECT_GE(credits->getCreditsHeader()->getFrame().size.height,
              Label::measure(CreditsLayer::TitleText, FontUtil::headerFont(), FontUtil::largeFontSize()).height
                  + 2.0 * TextView::kTextInset);
    // The "Exit" button comes a moment later, top right.
    step(QuorvaneLayerBase::ExitButtonDelaySeconds + 0.1);
    auto exit = credits->getChildByTag(QuorvaneLayerBase::ExitButtonTag);
    ASSERT_NE(exit, nullptr);
    // The expected engine position is x = 921.6, and y = 768 - 76.8 + 768 / 78.6 ≈ 700.97,
    // measured from the bottom.
    EXPECT_DOUBLE_EQ(exit->getPosition().x, 0.9 * 1024.0);
    EXPECT_DOUBLE_EQ(exit->getPosition().y, kHeight - kHeight / 10.0 + kHeight / 78.6);
}

// The rolling list takes every touch over its frame: it starts below the
// Exit button, its word included, so a tap anywhere on "Exit" leaves, and
// it still ends inside the view.
TEST_F(CreditsLayerTest, TheListStartsBelowTheExitButtonAndItsWord)
{
    for (const DeviceProfile& device : {DeviceProfile::tablet(), DeviceProfile::phone()}) {
        SCOPED_TRACE(device.isPhone() ? "phone" : "tablet");
        // Ends the running director, switches the device, and resets the shared director so the
        // window size follows the new device before the credits are rebuilt.
        director().end();
        DeviceProfile::setCurrent(device);
        Director::resetSharedInstance();
        openCredits();
        ASSERT_NE(credits, nullptr);
        step(QuorvaneLayerBase::ExitButtonDelaySeconds + 0.1);
        auto exit = std::dynamic_pointer_cast<IconWithText>(credits->getChildByTag(QuorvaneLayerBase::ExitButtonTag));
        ASSERT_NE(exit, nullptr);
        const Size view = director().getWinSize();
        const Rect list = credits->getScrollView()->getFrame();
        for (const Node* part : {static_cast<const Node*>(exit->getIconSprite().get()),
                                 static_cast<const Node*>(exit->getLabel().get())}) {
            const Rect box = part->getBoundingBox();
            // Overlay frames count from the top of the view.
            EXPECT_GE(list.origin.y, view.height - box.getMinY());
        }
        EXPECT_LE(list.origin.y + list.size.height, view.height);
        // The word's lower half is the button's, not the list's.
        const Rect word = exit->getLabel()->getBoundingBox();
        // A point a quarter of the word's height above its bottom, converted to overlay
        // coordinates, must fall outside the list's frame.
        const Point lower{word.getMidX(), word.getMinY() + word.size.height / 4.0};
        EXPECT_FALSE(list.containsPoint(director().convertToUI(lower)));
    }
}

TEST_F(CreditsLayerTest, TheListScrollsAPointATickAndStartsAgainNearItsEnd)
{
    auto scroll = credits->getScrollView();
    ASSERT_NE(scroll, nullptr);
    EXPECT_DOUBLE_EQ(scroll->getContentOffset().y, 0.0);
    // Each direct call advances the offset by one point, so two calls reach 2.
    credits->scrollCreditsIfNotTouching();
    credits->scrollCreditsIfNotTouching();
    EXPECT_DOUBLE_EQ(scroll->getContentOffset().y, 2.0);
    // The timer drives it, once a frame.
    step(0.5);
    EXPECT_GT(scroll->getContentOffset().y, 2.0);

    const double restart = scroll->getScrollContentSize().height - 729.6;
    scroll->setContentOffset(Point{0.0, restart - 1.5});
    // From restart - 1.5 one tick reaches restart - 0.5. The next tick would pass restart, so the
    // offset starts again at 76.8.
    credits->scrollCreditsIfNotTouching();
    EXPECT_DOUBLE_EQ(scroll->getContentOffset().y, restart - 0.5);
    credits->scrollCreditsIfNotTouching();
    EXPECT_DOUBLE_EQ(scroll->getContentOffset().y, 76.8);
}

TEST_F(CreditsLayerTest, LeavingTakesTheTitleAndTheListOffTheScreen)
{
    auto root = OverlayWindow::getSharedInstance().getRootView();
    // The two overlays are the title and the list.
    EXPECT_EQ(root->getSubviews().size(), 2U);
    director().popScene();
    director().applyPendingSceneChange();
    EXPECT_TRUE(root->getSubviews().empty());
    // Leaving also clears the layer's pointers to both overlays, not only their views.
    EXPECT_EQ(credits->getScrollView(), nullptr);
    EXPECT_EQ(credits->getCreditsHeader(), nullptr);
}

} // namespace
} // namespace quorvane
