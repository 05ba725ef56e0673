// Timers, pausing and the run loop's delayed calls.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/actions/MoveBy.h"
#include "platform/foundation/MainQueue.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

// Each test starts with a running scene that holds one node. start is taken from the fixture's
// clock after that setup, so recorded times count from when the node went on stage.
class SchedulerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
        start = clock().now();
    }

    // Records the times (since the start) at which the timer ran.
    Node::TimerCallback record(std::vector<double>& times)
    {
        // The lambda captures this and the vector by reference, so the vector must outlive every
        // call of the timer. The double argument is ignored; the time comes from clock().now()
        // minus start.
        return [this, &times](double) { times.push_back(clock().now() - start); };
    }

    // The tolerance is 1e-9 because the times are sums of frame steps. ASSERT_EQ on a size
    // mismatch returns only from this helper, not from the test.
    static void expectTimes(const std::vector<double>& actual, const std::vector<double>& expected)
    {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i], expected[i], 1e-9) << "call " << i;
        }
    }

    std::shared_ptr<SceneNode> scene;
    std::shared_ptr<Node> node;
    double start = 0.0;
};

TEST_F(SchedulerTest, TimersRunAtTheirDelayIntervalAndRepeatCount)
{
    struct Case {
        const char* name;
        double interval;
        unsigned repeat;
        double delay;
        std::vector<double> expected;
    };
    // With delay 0.5 and interval 1.0, the first call comes at 0.5 and the single repeat at 1.5.
    // Interval 0 with repeat 0 gives one call at the delay. Three seconds of steps outlast every
    // case.
    const std::vector<Case> cases = {
        // Delay 0: at once (the next frame), then every interval from the scheduling: repeat + 1 calls.
        {"star timer", 0.5, 2, 0.0, {kFrame, 0.5, 1.0}},
        {"delayed", 1.0, 1, 0.5, {0.5, 1.5}},
        {"one shot", 0.0, 0, 2.0, {2.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> times;
        // start is reset for each case because all cases run one after another on the same clock
        // and the same node.
        start = clock().now();
        node->schedule(c.name, record(times), c.interval, c.repeat, c.delay);
        step(3.0);
        expectTimes(times, c.expected);
        // Once its repeats are used up, a timer is expected to be gone without any unschedule
        // call.
        EXPECT_FALSE(node->isScheduled(c.name));
    }
}

TEST_F(SchedulerTest, ReschedulingATimerRestartsItsPhase)
{
    std::vector<double> times;
    node->schedule("countDown", record(times), 1.0);
    step(0.6);
    // Scheduling the same name again at 0.6 replaces the timer and counts its interval from 0.6,
    // so calls land at 1.6 and 2.6 rather than at 1.0 and 2.0.
    node->schedule("countDown", record(times), 1.0);
    step(2.0);
    expectTimes(times, {1.6, 2.6});
    node->unschedule("countDown");
    step(2.0);
    EXPECT_EQ(times.size(), 2u);
}

TEST_F(SchedulerTest, PauseFreezesActionsAndTimersButNotDelayedRunLoopCalls)
{
    std::vector<double> ticks;
    std::vector<double> delayed;
    node->schedule("countDown", record(ticks), 1.0);
    node->runAction(MoveBy::create(1.0, Point{100, 0}));
    // This delayed call goes through the run loop with the node as its target, not through the
    // node's scheduler, and so is not frozen by the director's pause.
    RunLoop::getSharedInstance().performSelectorAfterDelay(
        node, [&] { delayed.push_back(clock().now() - start); }, 1.0);

    // The pause comes at 0.5. The one-second move is half done at x 50, and the timer due at 1.0
    // does not fire, yet the delayed call still runs at 1.0.
    step(0.5);
    director().pause();
    step(2.0);
    EXPECT_TRUE(ticks.empty());
    EXPECT_NEAR(node->getPosition().x, 50.0, 1e-9);
    expectTimes(delayed, {1.0});

    director().resume();
    step(0.5);
    // Resumed at 2.5, the timer has 0.5 s of its interval left, so it fires at 3.0, and the move
    // ends at x 100.
    expectTimes(ticks, {3.0});
    EXPECT_NEAR(node->getPosition().x, 100.0, 1e-9);
}

TEST_F(SchedulerTest, DelayedCallsAreCancelledByTargetAndSkippedWhenTheTargetIsGone)
{
    int first = 0;
    int second = 0;
    auto other = Node::create();
    RunLoop& loop = RunLoop::getSharedInstance();
    loop.performSelectorAfterDelay(
        node, [&] { ++first; }, 5.0);
    loop.performSelectorAfterDelay(
        node, [&] { ++first; }, 5.0);
    loop.performSelectorAfterDelay(
        other, [&] { ++second; }, 5.0);
    // Cancelling by target drops both of node's pending calls but leaves the call aimed at other.
    loop.cancelPreviousPerformRequests(node);
    EXPECT_EQ(loop.getPendingCount(node), 0u);
    step(5.0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    loop.performSelectorAfterDelay(
        other, [&] { ++second; }, 1.0);
    // Once other is released, its pending call is expected to be skipped, so second stays at 1.
    other.reset();
    step(1.0);
    EXPECT_EQ(second, 1);
}

TEST_F(SchedulerTest, TimersOfANodeOffStagePauseAndCleanUpRemovesThem)
{
    std::vector<double> times;
    node->schedule("tick", record(times), 0.5);
    // Removed without cleanup, the node keeps its timer, but the timer does not run off stage.
    // Re-added at 2.0, it fires 0.5 later at 2.5, so the time spent off stage does not count
    // toward the interval.
    node->removeFromParentAndCleanup(false);
    step(2.0);
    EXPECT_TRUE(times.empty());
    scene->addChild(node);
    step(0.5);
    expectTimes(times, {2.5});
    // Removal with cleanup unschedules the timer, so adding the node back does not bring it back.
    node->removeFromParentAndCleanup(true);
    scene->addChild(node);
    step(2.0);
    EXPECT_EQ(times.size(), 1u);
}

TEST_F(SchedulerTest, ATimerMayUnscheduleItselfAndScheduleAnother)
{
    std::vector<double> followUps;
    node->schedule(
        "first",
        [this, &followUps](double) {
            // The test relies on the running timer being able to unschedule itself and add a new
            // timer from inside its own callback.
            node->unschedule("first");
            node->scheduleOnce("second", record(followUps), 0.5);
        },
        0.25);
    step(2.0);
    // The first timer runs on the frame at 8/30 s; the new one counts from there.
    expectTimes(followUps, {8 * kFrame + 0.5});
}

TEST_F(SchedulerTest, FirstFrameAfterARestartHasAZeroTimeStep)
{
    node->runAction(MoveBy::create(1.0, Point{100, 0}));
    step(0.5);
    director().stopAnimation();
    step(1.0);
    EXPECT_NEAR(node->getPosition().x, 50.0, 1e-9);
    director().startAnimation();
    step(kFrame);
    // The first frame after startAnimation has a delta of 0, so the stopped second is not applied
    // as one large step. Movement resumes on the following frame with one frame's share of the 100
    // points.
    EXPECT_DOUBLE_EQ(director().getDeltaTime(), 0.0);
    EXPECT_NEAR(node->getPosition().x, 50.0, 1e-9);
    step(kFrame);
    EXPECT_NEAR(node->getPosition().x, 50.0 + 100.0 * kFrame, 1e-9);
}

TEST_F(SchedulerTest, PerFrameUpdatesRunEveryFrame)
{
    struct Counter : Node {
        int frames = 0;
        double seconds = 0.0;
        void update(double dt) override
        {
            ++frames;
            seconds += dt;
        }
    };
    auto counter = std::make_shared<Counter>();
    scene->addChild(counter);
    counter->scheduleUpdate();
    step(1.0);
    // At 30 frames a second, one second means 30 updates whose dt values add up to 1.0.
    EXPECT_EQ(counter->frames, 30);
    EXPECT_NEAR(counter->seconds, 1.0, 1e-9);
    counter->unscheduleUpdate();
    step(1.0);
    EXPECT_EQ(counter->frames, 30);
}

} // namespace
} // namespace quorvane
