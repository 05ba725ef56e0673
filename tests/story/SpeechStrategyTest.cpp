/*
 * Checks the speech-bubble strategies that SpeechBubble::getStrategyFrom returns for a direction
 * code: their picture, how they scale a bubble to measured text, where they place it beside a
 * speaker and keep it on screen, and where its text and tap label sit. The fixture builds plain
 * nodes whose shown size is content size times scale. Text measurement goes through the StoryTest
 * members measured and measuredSize, which the tests reset and set before each call. Every
 * expected value is derived from the view size W by H and the gap constants below.
 */
#include "story/speech/BaseSpeechStrategy.h"

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "StoryTest.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "story/speech/SpeechBubble.h"
#include "story/speech/SpeechDirection.h"

namespace quorvane {
namespace {

constexpr double kTolerance = 1e-9;
// The view width and height that the expected sizes and margins are written in, such as W / 20 or
// H / 8.
constexpr double W = 1024.0;
constexpr double H = 768.0;
// Gaps between speaker and bubble.
constexpr double kAcross = 2.0 * H / 78.6;
// In the placement tests kAcross is added on the x axis and kAlong on the y axis, about 19.54 and
// 10.97 for a 768-high view.
constexpr double kAlong = H / 70.0;

// Positions are bubble centres, and y grows upward, so the top of the view is at H.
class SpeechStrategyTest : public StoryTest {
protected:
    // A bubble of the content size, shown at the given size, centred at `at`.
    static std::shared_ptr<Node> bubbleNode(Size content, Size shown, Point at = {})
    {
        auto node = Node::create();
        node->setContentSize(content);
        // Scale is shown over content, so 400 by 300 shown at 200 by 100 gives 0.5 by 1/3; every
        // caller passes a non-zero content size.
        node->setScaleX(shown.width / content.width);
        node->setScaleY(shown.height / content.height);
        node->setPosition(at);
        return node;
    }

    // Only scaleX is settable, so a speaker can be mirrored with -1 while its height scale stays
    // 1.
    static std::shared_ptr<Node> referenceNode(Point at, Size size, double scaleX = 1.0)
    {
        auto node = Node::create();
        node->setContentSize(size);
        node->setScaleX(scaleX);
        node->setPosition(at);
        return node;
    }

    // Strategies act through scale, so the visible size is content times scale rather than content
    // alone.
    static double shownWidth(const Node& node) { return node.getContentSize().width * node.getScaleX(); }
    static double shownHeight(const Node& node) { return node.getContentSize().height * node.getScaleY(); }
};

// Codes 1 to 6 each keep their own direction, while 7 and -1 both fall back to direction 0 with
// the pointer-less picture.
TEST_F(SpeechStrategyTest, EachCodeHasItsStrategyAndPicture)
{
    const struct {
        int code;
        int direction;
        const char* image;
    } cases[] = {
        {0, 0, "speech-without-pointer"},    {1, 1, "speech-bubbles-left-down"}, {2, 2, "speech-bubbles-right-down"},
        {3, 3, "speech-bubbles-left-up"},    {4, 4, "speech-bubbles-right-up"},  {5, 5, "speech-bubbles-left-side"},
        {6, 6, "speech-bubbles-right-side"}, {7, 0, "speech-without-pointer"},   {-1, 0, "speech-without-pointer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto strategy = SpeechBubble::getStrategyFrom(c.code);
        EXPECT_EQ(strategy->getDirection(), c.direction);
        EXPECT_EQ(strategy->getBubbleFileName(), c.image);
    }
}

// The target is maxWidth percent of W, or W / 2 when the limit is absent or zero, and at most W. A
// text at least the wrap width takes the target. A narrower one takes its width plus W / 10, but
// never less than two thirds of the target: 300 gives 402.4, while 100 gives 202.4, which is
// raised to 341.33.
TEST_F(SpeechStrategyTest, TheBubbleTakesTheTargetWidthOrFitsANarrowText)
{
    const struct {
        const char* what;
        double maxWidth;
        double measuredWidth;
        double expectedWidth;
    } cases[] = {
        {"no max width, a text reaching the wrap width", -1.0, 384.0, 512.0},
        {"max width 40 percent", 40.0, 400.0, 409.6},
        {"a short text: two thirds of the target", -1.0, 100.0, 1024.0 / 3.0},
        {"a narrower text: its width plus a tenth of the view", -1.0, 300.0, 402.4},
        {"max width 40, short text", 40.0, 10.0, 409.6 * 2.0 / 3.0},
        {"a percent above 100 is the whole view", 150.0, 2000.0, 1024.0},
        {"a zero percent means no limit", 0.0, 384.0, 512.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // measured is cleared in each case so the single-call assertion below sees only this
        // case's measurement.
        measured.clear();
        measuredSize = Size{c.measuredWidth, 100.0};
        auto bubble = bubbleNode(Size{256, 192}, Size{256, 192});
        const auto strategy = SpeechBubble::getStrategyFrom(SpeechDirectionLeftDown);
        strategy->setBubbleScale(*bubble, "Hello", "ArchitectsDaughter", 24.0, c.maxWidth);
        EXPECT_NEAR(shownWidth(*bubble), c.expectedWidth, 1e-6);
        ASSERT_EQ(measured.size(), 1u);
        // The tap prompt is appended after blank lines so the measured text includes room for it.
        EXPECT_EQ(measured[0].text, "Hello\n\n\nTap To Continue") << "room is kept for the tap label";
        EXPECT_EQ(measured[0].fontName, "ArchitectsDaughter");
        EXPECT_DOUBLE_EQ(measured[0].fontSize, 24.0);
    }
    auto bubble = bubbleNode(Size{256, 192}, Size{256, 192});
    measured.clear();
    SpeechBubble::getStrategyFrom(0)->setBubbleScale(*bubble, "", "F", 20.0, 40.0);
    // The wrap width is the target less W / 8: 409.6 - 128 = 281.6.
    EXPECT_NEAR(measured.at(0).wrapWidth, 409.6 - 128.0, 1e-9) << "wrapped an eighth of the view inside the target";
}

// The width stays the target, and only the height adapts to the measured text height plus each
// direction's allowance.
TEST_F(SpeechStrategyTest, TheHeightGrowsOrShrinksToTheTextWithEachAllowance)
{
    // 256 x 192 scaled uniformly to the full 512 is 384 high.
    const double h = 384.0;
    const struct {
        int code;
        double allowance;
    } strategies[] = {{SpeechDirectionNarrate, H / 20.0},
                      {SpeechDirectionLeftDown, H / 70.0},
                      {SpeechDirectionRightUp, H / 70.0},
                      {SpeechDirectionLeftSide, 0.0},
                      {SpeechDirectionRightSide, 0.0}};
    for (const auto& s : strategies) {
        // The limit is the text height that keeps the height unchanged. For the narrator, 384 - 96
        // - 38.4 = 249.6, and a 200-high text gives 38.4 + 200 + 76.8 = 315.2.
        const double limit = h - H / 8.0 - s.allowance;
        const struct {
            const char* what;
            double textHeight;
            double expectedHeight;
        } cases[] = {
            {"taller text grows by a twentieth", limit + 50.0, s.allowance + limit + 50.0 + H / 20.0},
            {"shorter text shrinks with a tenth", 200.0, s.allowance + 200.0 + H / 10.0},
            {"a tiny text keeps at least an eighth of the view", 1.0, std::max(H / 8.0, s.allowance + 1.0 + H / 10.0)},
            {"a text of exactly the limit keeps the height", limit, h},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "code " << s.code << ": " << c.what);
            measuredSize = Size{384.0, c.textHeight};
            auto bubble = bubbleNode(Size{256, 192}, Size{256, 192});
            SpeechBubble::getStrategyFrom(s.code)->setBubbleScale(*bubble, "Hi", "F", 20.0, -1.0);
            // A measured width of 384 equals the wrap width for a 512 target, so the width stays
            // at 512.
            EXPECT_NEAR(shownWidth(*bubble), 512.0, kTolerance) << "the width is untouched";
            EXPECT_NEAR(shownHeight(*bubble), c.expectedHeight, 1e-6);
        }
    }
}

TEST_F(SpeechStrategyTest, BubblesStandBesideTheirSpeakerByDirection)
{
    const Point speaker{300.0, 300.0};
    // bx and by are half of the 100 by 80 speaker, and hx and hy are half of the 200 by 100
    // bubble.
    const double bx = 50.0, by = 40.0, hx = 100.0, hy = 50.0;
    const struct {
        int code;
        Point expected;
    } cases[] = {
        {SpeechDirectionNarrate, speaker},
        {SpeechDirectionLeftDown, {300 + bx + hx + kAcross, 300 + by + hy + kAlong}},
        {SpeechDirectionRightDown, {300 - bx - hx - kAcross, 300 + by + hy + kAlong}},
        {SpeechDirectionLeftUp, {300 + bx + hx + kAcross, 300 - by - hy - kAlong}},
        {SpeechDirectionRightUp, {300 - bx - hx - kAcross, 300 - by - hy - kAlong}},
        {SpeechDirectionLeftSide, {300 + bx + hx + kAcross, 300 + by / 2.0}},
        {SpeechDirectionRightSide, {300 - bx - hx - kAcross, 300 + by / 2.0}},
    };
    const auto bubble = bubbleNode(Size{400, 300}, Size{200, 100});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto strategy = SpeechBubble::getStrategyFrom(c.code);
        // Both speaker orientations expect the same point, so mirroring the speaker never flips
        // the bubble's side.
        for (double scaleX : {1.0, -1.0}) {
            SCOPED_TRACE(scaleX < 0 ? "speaker turned about" : "speaker as drawn");
            const auto reference = referenceNode(speaker, Size{100, 80}, scaleX);
            const Point at = strategy->computeBubblePosition(*bubble, reference.get());
            EXPECT_NEAR(at.x, c.expected.x, kTolerance);
            EXPECT_NEAR(at.y, c.expected.y, kTolerance);
        }
        // Without a reference every direction centres at W / 2 and 0.78 * H = 599.04.
        const Point alone = strategy->computeBubblePosition(*bubble, nullptr);
        EXPECT_NEAR(alone.x, 512.0, kTolerance);
        EXPECT_NEAR(alone.y, 599.04, 1e-9) << "without a reference, 0.78 of the view up";
    }
    // A narrator referring to its own bubble stays where it is.
    const auto self = bubbleNode(Size{400, 300}, Size{200, 100}, Point{700, 200});
    const Point stays = SpeechBubble::getStrategyFrom(0)->computeBubblePosition(*self, self.get());
    EXPECT_NEAR(stays.x, 700.0, kTolerance);
    EXPECT_NEAR(stays.y, 200.0, kTolerance);
}

// Margins are W / 20 = 51.2 across and H / 20 = 38.4 up and down. A speaker at 900 would put a
// left-down bubble at 1069.5, which is clamped to 1024 - 100 - 51.2 = 872.8. When both edges
// cannot fit, the bottom or left margin is kept.
TEST_F(SpeechStrategyTest, BubblesAreKeptOnScreenWithTheBottomAndLeftWinning)
{
    const struct {
        const char* what;
        int code;
        Size shown;
        Point reference;
        bool hasReference;
        Point expected;
    } cases[] = {
        {"a tall bubble without a reference moves down", 0, {300, 400}, {}, false, {512, H - 200 - H / 20}},
        {"a speaker near the right edge", 1, {200, 100}, {900, 300}, true, {W - 100 - W / 20, 300 + 40 + 50 + kAlong}},
        {"a speaker near the left edge", 2, {200, 100}, {60, 300}, true, {100 + W / 20, 300 + 40 + 50 + kAlong}},
        {"a speaker near the bottom", 3, {200, 100}, {300, 60}, true, {300 + 50 + 100 + kAcross, 50 + H / 20}},
        {"taller than the view: the bottom wins", 0, {300, 800}, {512, 384}, true, {512, 400 + H / 20}},
        {"wider than the view: the left wins", 0, {1100, 100}, {512, 384}, true, {550 + W / 20, 384}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bubble = bubbleNode(Size{400, 300}, c.shown);
        const auto reference = referenceNode(c.reference, Size{100, 80});
        const Point at = SpeechBubble::getStrategyFrom(c.code)->computeBubblePosition(
            *bubble, c.hasReference ? reference.get() : nullptr);
        EXPECT_NEAR(at.x, c.expected.x, 1e-9);
        EXPECT_NEAR(at.y, c.expected.y, 1e-9);
    }
}

// The pause button (a tenth of the view high on the tablet, centred its
// height and a quarter in from the top-left corner) keeps the corner square
// of this side; a bubble leaves it by the shorter way that stays on screen.
TEST_F(SpeechStrategyTest, BubblesKeepClearOfThePauseButtonCorner)
{
    // The corner is 96 for a 768-high view. The bubble must either start right of x = 96 or end
    // below y = 672.
    const double corner = 1.25 * 0.1 * H;
    const struct {
        const char* what;
        Size shown;
        Point reference;
        Point expected;
    } cases[] = {
        {"just into the corner from below: down is shorter", {200, 100}, {150, 650}, {150, H - corner - 50}},
        {"into the corner from the right: right is shorter", {200, 100}, {120, 700}, {corner + 100, 700}},
        {"right of the corner: stays", {200, 100}, {300, 700}, {300, 700}},
        {"too tall to go down: goes right", {200, 700}, {150, 400}, {corner + 100, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bubble = bubbleNode(Size{400, 300}, c.shown);
        const auto reference = referenceNode(c.reference, Size{100, 80});
        // The narrator's bubble stands on its reference, so only the keeping rules move it.
        const Point at = SpeechBubble::getStrategyFrom(0)->computeBubblePosition(*bubble, reference.get());
        EXPECT_NEAR(at.x, c.expected.x, 1e-9);
        EXPECT_NEAR(at.y, c.expected.y, 1e-9);
        // Whatever the move, the bubble ends left of the corner's right edge or below its lower
        // edge.
        const bool clear =
            at.x - c.shown.width / 2.0 >= corner - 1e-9 || at.y + c.shown.height / 2.0 <= H - corner + 1e-9;
        EXPECT_TRUE(clear);
    }
}

// Every box is the bubble less W / 10 across and H / 10 up, 397.6 by 163.2 here; the side
// directions also give up bw / 10 or use W / 8.
TEST_F(SpeechStrategyTest, TextAndTapLabelsSitInsideTheBubbleByDirection)
{
    const double bw = 500.0, bh = 240.0, px = 400.0, py = 300.0;
    const auto bubble = bubbleNode(Size{400, 300}, Size{bw, bh}, Point{px, py});
    auto tapLabel = Node::create();
    tapLabel->setContentSize(Size{150, 20});
    const double th = 20.0;
    const Size box{bw - W / 10, bh - H / 10};
    // Centred directions put the tap label a quarter up from the bottom plus half its height: 300
    // - 120 + 60 + 10 = 250.
    const Point base{px, py - bh / 2 + bh / 4 + th / 2};
    // Upward-pointing and side bubbles hold the tap label one label height above the bottom edge,
    // at 200. Their text is also lowered by bh / 6 = 40 or shifted sideways by bw / 20.
    const double lowerEdge = py - bh / 2 + th;
    const struct {
        int code;
        Size box;
        Point label;
        Point tap;
    } cases[] = {
        {0, box, {px, py}, base},
        {1, box, {px, py}, base},
        {2, box, {px, py}, base},
        {3, box, {px, py - bh / 6}, {px, lowerEdge}},
        {4, box, {px, py - bh / 6}, {px, lowerEdge}},
        {5, {bw - bw / 10 - W / 10, bh - H / 10}, {px + bw / 20, py}, {px + bw / 15, lowerEdge}},
        {6, {bw - W / 8, bh - H / 10}, {px - bw / 20, py}, {px - bw / 15, lowerEdge}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto strategy = SpeechBubble::getStrategyFrom(c.code);
        const Size dimensions = strategy->computeLabelDimentions(*bubble);
        EXPECT_NEAR(dimensions.width, c.box.width, kTolerance);
        EXPECT_NEAR(dimensions.height, c.box.height, kTolerance);
        const Point label = strategy->computeLabelPosition(*bubble);
        EXPECT_NEAR(label.x, c.label.x, kTolerance);
        EXPECT_NEAR(label.y, c.label.y, kTolerance);
        const Point tap = strategy->computeTapAnywhereToContinuePosition(*bubble, *tapLabel);
        EXPECT_NEAR(tap.x, c.tap.x, kTolerance);
        EXPECT_NEAR(tap.y, c.tap.y, kTolerance);
    }
    // A bubble smaller than the margins gives an empty box, never a negative one.
    const auto tiny = bubbleNode(Size{400, 300}, Size{50, 40});
    const Size none = SpeechBubble::getStrategyFrom(0)->computeLabelDimentions(*tiny);
    EXPECT_EQ(none.width, 0.0);
    EXPECT_EQ(none.height, 0.0);
}

} // namespace
} // namespace quorvane
