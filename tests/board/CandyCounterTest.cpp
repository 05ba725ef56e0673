// The candy counters on the manual clock: the dimmed count that lights up
// when it changes, and the bar that moves towards the target on the next
// turn of the main loop, never dividing by a target of 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "board/DefaultCandyCounter.h"
#include "board/ProgressBarCandyCounter.h"
#include "platform/engine/Image.h"
#include "platform/engine/ProgressBar.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/Sprite.h"
#include "shell/ShellTest.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {
namespace {

// Tolerance in percentage points; 10 of 18 is 55.555..., so the rounded 55.56 still matches.
constexpr double kPercentTolerance = 0.01;

class CandyCounterTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The counter picture is 64 wide and 96 high; the scale checks below divide by these
        // sizes.
        writeWebp("Assets/image/activities/math/vortlemenu/candies/counter-candy.webp", 64, 96);
        // Short pictures are 200 wide and long ones 400 wide, so the picture name's choice shows
        // in the content widths.
        writeWebp(ProgressBarCandyCounter::BarImage, 200, 40);
        writeWebp(ProgressBarCandyCounter::BackgroundImage, 200, 40);
        ASSERT_TRUE(Image(400, 30, Color::white()).savePng(bundle / ProgressBarCandyCounter::LongBarImage));
        ASSERT_TRUE(Image(400, 30, Color::white()).savePng(bundle / ProgressBarCandyCounter::LongBackgroundImage));
        scene = runScene();
    }

    std::shared_ptr<ProgressBarCandyCounter> bar(std::int32_t existing, std::int32_t target,
                                                 const std::string& picture = "counter-candy")
    {
        // Every bar in these tests sits at (300, 700) on z-order 2 of the running scene.
        auto counter = ProgressBarCandyCounter::create(existing, target, 300, 700, picture);
        counter->addToParent(*scene, 2);
        return counter;
    }

    std::shared_ptr<SceneNode> scene;
};

TEST_F(CandyCounterTest, TheDefaultCounterRestsDimmedAndLightsUpOnUpdate)
{
    const Size view = director().getWinSize();
    auto counter = DefaultCandyCounter::create(0, 18, 100, 700, "counter-candy");
    counter->addToParent(*scene, 2);
    const auto& widget = *counter->getCandiesEaten();
    const auto& label = widget.getLabel();
    const auto& icon = widget.getIconSprite();
    EXPECT_EQ(widget.getString(), "0");
    EXPECT_EQ(widget.getTag(), CandyCounter::CounterTag);
    // A counter at rest is dimmed to 0.3.
    EXPECT_DOUBLE_EQ(label->getOpacity(), 0.3);
    EXPECT_DOUBLE_EQ(icon->getOpacity(), 0.3);
    // The icon stands 1/16 of the view high, the count 1/20, one icon width along.
    EXPECT_DOUBLE_EQ(icon->getScaleY(), view.height / 16.0 / 96.0);
    EXPECT_NEAR(label->getContentSize().height * label->getScaleY(), view.height / 20.0, 1e-9);
    // The counter is one icon wide: 64 picture pixels times the icon's scale, and the label starts
    // exactly that far right of the icon.
    EXPECT_DOUBLE_EQ(counter->getWidth(), 64.0 * icon->getScaleX());
    EXPECT_DOUBLE_EQ(label->getPosition().x - icon->getPosition().x, counter->getWidth());
    EXPECT_EQ(counter->getIcon(), icon);

    // The text changes within the call; the fade waits for the next frame.
    counter->update(1, 18, CandyCounter::CounterTag, true);
    EXPECT_EQ(widget.getString(), "1");
    step(kFrame);
    // Faded towards 240, which the engine shows as opaque, then towards 80.
    EXPECT_DOUBLE_EQ(label->getOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(icon->getOpacity(), 1.0);
    // One frame plus 1.1 s is still inside the 1.25 s highlight; 0.2 s more passes its end, so no
    // action is left running.
    step(1.1);
    EXPECT_GT(label->getNumberOfRunningActions(), 0u) << "the highlight lasts 1.25 s";
    EXPECT_GT(icon->getNumberOfRunningActions(), 0u);
    step(0.2);
    EXPECT_EQ(label->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(icon->getNumberOfRunningActions(), 0u);
    EXPECT_DOUBLE_EQ(label->getOpacity(), 1.0);
}

TEST_F(CandyCounterTest, TheBarStartsAtTheShareOfTheTarget)
{
    // The share is existing / target × 100, clamped at 100: 15 of 18 gives 83.33 and 25 of 18
    // gives 100; a target of 0 or below gives 0 instead of dividing.
    const struct {
        const char* name;
        std::int32_t existing;
        std::int32_t target;
        double percentage;
    } cases[] = {
        {"15 of 18", 15, 18, 83.33}, {"none yet", 0, 18, 0.0},       {"above the target", 25, 18, 100.0},
        {"target 0", 5, 0, 0.0},     {"target below 0", 5, -3, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto counter = bar(c.existing, c.target);
        EXPECT_NEAR(counter->getPowerBar()->getPercentage(), c.percentage, kPercentTolerance);
    }
}

TEST_F(CandyCounterTest, TheBarIsBuiltToFillFromTheLeft)
{
    const Size view = director().getWinSize();
    const auto counter = bar(15, 18);
    const auto& power = *counter->getPowerBar();
    const auto& background = *counter->getProgressBackground();
    EXPECT_EQ(power.getType(), ProgressBar::Type::Bar);
    // Midpoint (0, 0) and change rate (1, 0) make the bar grow along x only, from the left edge.
    EXPECT_EQ(power.getMidpoint(), (Point{0, 0}));
    EXPECT_EQ(power.getBarChangeRate(), (Point{1, 0}));
    EXPECT_EQ(power.getTag(), ProgressBarCandyCounter::PowerBarTag);
    EXPECT_EQ(power.getSprite()->getTag(), ProgressBarCandyCounter::BarTag);
    EXPECT_EQ(power.getPosition(), (Point{300, 700}));
    EXPECT_EQ(background.getPosition(), (Point{300, 700}));
    EXPECT_DOUBLE_EQ(background.getOpacity(), 0.3);
    // The power bar is drawn one z-order above its background.
    EXPECT_EQ(background.getZOrder() + 1, power.getZOrder());
    // 15 % of the view wide.
    EXPECT_NEAR(counter->getWidth(), view.width * 0.15, 1e-4);
    // Both parts share one x scale, so a full bar covers the background.
    EXPECT_DOUBLE_EQ(power.getScaleX(), background.getScaleX());
    EXPECT_EQ(counter->getIcon().get(), &background);

    EXPECT_EQ(background.getContentSize().width, 200.0) << "counter-candy takes the short pictures";
    // The long picture name selects the 400-wide pictures for both parts.
    const auto longBar = bar(15, 18, ProgressBarCandyCounter::LongIconName);
    EXPECT_EQ(longBar->getProgressBackground()->getContentSize().width, 400.0);
    EXPECT_EQ(longBar->getPowerBar()->getSprite()->getContentSize().width, 400.0);

    // Hiding the counter hides both of its parts.
    counter->setVisible(false);
    EXPECT_FALSE(power.isVisible());
    EXPECT_FALSE(background.isVisible());
}

TEST_F(CandyCounterTest, AnUpdateMovesTheBarOverASecondFromTheNextTurn)
{
    const auto counter = bar(9, 18);
    const auto& power = *counter->getPowerBar();
    ASSERT_NEAR(power.getPercentage(), 50.0, kPercentTolerance);
    // 9 of 18 is 50 and 10 of 18 is 55.56; the call only schedules the move, which starts on the
    // next frame.
    counter->update(10, 18, CandyCounter::CounterTag, true);
    EXPECT_NEAR(power.getPercentage(), 50.0, kPercentTolerance) << "nothing moves within the call";
    EXPECT_EQ(power.getNumberOfRunningActions(), 0u);
    step(kFrame);
    ASSERT_EQ(power.getNumberOfRunningActions(), 1u);
    // Halfway through the one-second move the bar lies between the two shares.
    step(0.5);
    EXPECT_GT(power.getPercentage(), 50.0);
    EXPECT_LT(power.getPercentage(), 55.56);
    // 1.1 s after the frame the move has ended at the new share.
    step(0.6);
    EXPECT_NEAR(power.getPercentage(), 55.56, kPercentTolerance);
    EXPECT_EQ(power.getNumberOfRunningActions(), 0u);
}

TEST_F(CandyCounterTest, AnUpdateStartsFromWhatTheBarShowsWhenItRuns)
{
    const struct {
        const char* name;
        std::int32_t count;
        std::int32_t target;
        double shownBeforeTheTurn;
        double end;
    } cases[] = {
        {"set back before the turn", 10, 18, 20.0, 55.56},
        {"above the target", 30, 18, 50.0, 100.0},
        {"target 0", 10, 0, 50.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto counter = bar(9, 18);
        auto& power = *counter->getPowerBar();
        counter->update(c.count, c.target, CandyCounter::CounterTag, true);
        // Setting the bar after the update but before the frame changes where the move starts:
        // from 20 it climbs to 55.56, while a count of 30 ends at 100 and a target of 0 ends at 0.
        power.setPercentage(c.shownBeforeTheTurn);
        step(kFrame);
        step(0.5);
        const double halfway = power.getPercentage();
        // Halfway, the bar lies between the start it found and the end, whichever of the two is
        // larger.
        EXPECT_GT(halfway, std::min(c.shownBeforeTheTurn, c.end) - kPercentTolerance);
        EXPECT_LT(halfway, std::max(c.shownBeforeTheTurn, c.end) + kPercentTolerance);
        step(0.6);
        EXPECT_NEAR(power.getPercentage(), c.end, kPercentTolerance);
    }
}

} // namespace
} // namespace quorvane
