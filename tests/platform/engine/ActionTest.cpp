// Action timing and the two kinds of stopping.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/actions/ActionEase.h"
#include "platform/engine/actions/ActionTween.h"
#include "platform/engine/actions/CallFunc.h"
#include "platform/engine/actions/DelayTime.h"
#include "platform/engine/actions/FadeTo.h"
#include "platform/engine/actions/JumpBy.h"
#include "platform/engine/actions/MoveBy.h"
#include "platform/engine/actions/MoveTo.h"
#include "platform/engine/actions/RemoveSelf.h"
#include "platform/engine/actions/Repeat.h"
#include "platform/engine/actions/RepeatForever.h"
#include "platform/engine/actions/Sequence.h"
#include "platform/engine/actions/Spawn.h"
#include "platform/engine/actions/Speed.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

// Each test starts with a running scene that holds one fresh node, so actions run on `node`
// advance with every step of the fixture's clock.
class ActionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }

    // Reads the same clock that step advances, so a recorded time can be compared with a start
    // time taken earlier.
    double now() { return clock().now(); }

    // A call that records the clock time it ran at.
    std::shared_ptr<CallFunc> record(std::vector<double>& times)
    {
        // The vector is captured by reference, so it must outlive the action; every caller here
        // passes a member or a test local that lives through all the steps.
        return CallFunc::create([this, &times] { times.push_back(now()); });
    }

    std::shared_ptr<SceneNode> scene;
    std::shared_ptr<Node> node;
};

TEST_F(ActionTest, SequenceEndsAtTheSummedTimeOfItsSteps)
{
    // Ten 0.05 s moves: each ends inside a frame, and the overshoot is carried
    // into the next step, so the whole takes 0.5 s (15 frames), not 20 frames.
    std::vector<std::shared_ptr<FiniteTimeAction>> steps;
    for (int i = 0; i < 10; ++i) {
        steps.push_back(MoveBy::create(0.05, Point{10, 0}));
    }
    std::vector<double> calls;
    steps.push_back(DelayTime::create(0.25));
    steps.push_back(record(calls));
    // The start is read before runAction, so recorded times are measured from the moment the
    // sequence begins.
    const double start = now();
    node->runAction(Sequence::create(steps));

    // After 0.25 s, five of the ten 10-point moves have finished, so x = 50.
    step(0.25);
    EXPECT_NEAR(node->getPosition().x, 50.0, 1e-9);
    // The total is now 0.75 s less one frame: every move is done (x = 100), but the 0.25 s delay
    // that began at 0.5 s has not ended.
    step(0.5 - kFrame);
    EXPECT_NEAR(node->getPosition().x, 100.0, 1e-9);
    EXPECT_TRUE(calls.empty());
    // This frame reaches exactly 0.75 s, so the call fires once and the finished sequence leaves
    // the node.
    step(kFrame);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0] - start, 0.75, 1e-9);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StepsEndingInTheSameFrameRunInOrderWithinIt)
{
    std::vector<int> order;
    // The move and the delay each last 0.01 s, less than one frame, so the single frame below ends
    // both and runs both calls, 1 before 2, with the move already at its end point.
    node->runAction(Sequence::create({MoveTo::create(0.01, Point{5, 5}), CallFunc::create([&] { order.push_back(1); }),
                                      DelayTime::create(0.01), CallFunc::create([&] { order.push_back(2); })}));
    step(kFrame);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(node->getPosition(), (Point{5, 5}));
}

TEST_F(ActionTest, RepeatsCarryTheirOvershootFromOneRunToTheNext)
{
    int finiteCalls = 0;
    int foreverCalls = 0;
    // 0.07 s is not a whole number of frames: 14 runs fit into one second.
    node->runAction(
        Repeat::create(Sequence::create({DelayTime::create(0.07), CallFunc::create([&] { ++finiteCalls; })}), 20));
    node->runAction(
        RepeatForever::create(Sequence::create({DelayTime::create(0.07), CallFunc::create([&] { ++foreverCalls; })})));
    // 1.0 / 0.07 ≈ 14.3, so each loop fires 14 times, and the leftover 0.02 s is carried into run
    // 15.
    step(1.0);
    EXPECT_EQ(finiteCalls, 14);
    EXPECT_EQ(foreverCalls, 14);
    // At 1.4 s in total, which is 20 × 0.07 s, both loops have fired 20 times and the finite
    // Repeat is complete.
    step(0.4);
    EXPECT_EQ(finiteCalls, 20);
    EXPECT_EQ(foreverCalls, 20);
}

TEST_F(ActionTest, SpeedWrapperChangesPaceWhileRunning)
{
    auto fast = Speed::create(MoveBy::create(1.0, Point{100, 0}), 2.0);
    node->runAction(fast);
    // At speed 2, a quarter second drives half of the 1 s move, so x = 50.
    step(0.25);
    EXPECT_NEAR(node->getPosition().x, 50.0, 1e-9);
    // Changing the speed of the running wrapper takes effect at once: the next quarter second adds
    // only 25, and the last quarter finishes the move and removes it.
    fast->setSpeed(1.0);
    step(0.25);
    EXPECT_NEAR(node->getPosition().x, 75.0, 1e-9);
    step(0.25);
    EXPECT_NEAR(node->getPosition().x, 100.0, 1e-9);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, MovesStackWithOtherMoves)
{
    node->runAction(MoveBy::create(1.0, Point{100, 0}));
    // The JumpBy runs alongside the MoveBy on the same node; each adds its own offset instead of
    // setting the position.
    node->runAction(JumpBy::create(1.0, Point{0, 30}, 20, 1));
    step(0.5);
    EXPECT_NEAR(node->getPosition().x, 50.0, 1e-9);
    EXPECT_NEAR(node->getPosition().y, 15.0 + 20.0, 1e-9); // half the offset plus the hop's top
    // At the end the hop is back down, and only the two full offsets remain.
    step(0.5);
    EXPECT_NEAR(node->getPosition().x, 100.0, 1e-9);
    EXPECT_NEAR(node->getPosition().y, 30.0, 1e-9);
}

TEST_F(ActionTest, FadeToValuesAboveOneIsOpaqueAfterAFractionOfItsTime)
{
    node->setOpacity(0.0);
    // The target of 240 is far above 1, and a single frame out of 240 already drives the value to
    // 1. Both reads show that opacity is held at 1 at most, whether the action sets it or
    // setOpacity does.
    node->runAction(FadeTo::create(240.0 * kFrame, 240.0));
    step(kFrame);
    EXPECT_DOUBLE_EQ(node->getOpacity(), 1.0);
    node->setOpacity(240.0);
    EXPECT_DOUBLE_EQ(node->getOpacity(), 1.0);
}

TEST_F(ActionTest, EveryEaseCurveStartsAtZeroAndEndsAtOne)
{
    // The loop walks every enumerator from In to BackInOut, which relies on those values being
    // contiguous.
    for (int curve = static_cast<int>(EaseCurve::In); curve <= static_cast<int>(EaseCurve::BackInOut); ++curve) {
        SCOPED_TRACE(curve);
        EXPECT_NEAR(ActionEase::apply(static_cast<EaseCurve>(curve), 0.0, 0.0), 0.0, 1e-9);
        EXPECT_NEAR(ActionEase::apply(static_cast<EaseCurve>(curve), 0.0, 1.0), 1.0, 1e-9);
    }
    // With 3.0 as the second argument, InOut still passes through 0.5 at the midpoint.
    EXPECT_NEAR(ActionEase::apply(EaseCurve::InOut, 3.0, 0.5), 0.5, 1e-9);
}

// The one-cell jump of the characters: a parallel group of (delay, call) and
// a jump, then closing calls.
class JumpStopTest : public ActionTest {
protected:
    // The midJump call sits in a parallel branch beside the jump, so it fires at 0.42 s while the
    // jump is still running. The landed call fires only once the whole 0.5 s Spawn has ended. Tag
    // 100 is what getActionByTag and stopActionByTag look for.
    std::shared_ptr<Action> runJump()
    {
        auto jump = Sequence::create({Spawn::create({Sequence::create({DelayTime::create(0.42), record(midJump)}),
                                                     JumpBy::create(0.5, Point{100, 0}, 50, 1)}),
                                      record(landed)});
        jump->setTag(100);
        return node->runAction(jump);
    }

    std::vector<double> midJump;
    std::vector<double> landed;
};

TEST_F(JumpStopTest, DetachedJumpFreezesTheNodeButItsCallsStillFireOnTime)
{
    const double start = now();
    auto jump = runJump();
    step(0.2);
    const Point frozen = node->getPosition();
    // Calling stop() on the action itself freezes the node but leaves the action registered,
    // unlike the node's own stop calls in the next test.
    jump->stop();
    EXPECT_EQ(node->getActionByTag(100), jump); // still registered under the node

    step(0.5);
    EXPECT_EQ(node->getPosition(), frozen);
    ASSERT_EQ(midJump.size(), 1u);
    ASSERT_EQ(landed.size(), 1u);
    // With 15 frames to 0.5 s, a frame is a thirtieth of a second, so 0.42 s falls 12.6 frames in
    // and the call runs in frame 13.
    EXPECT_NEAR(midJump[0] - start, 13 * kFrame, 1e-9); // the first frame at or after 0.42 s
    EXPECT_NEAR(landed[0] - start, 0.5, 1e-9);
    // Once its calls have run, the stopped jump leaves the node.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(JumpStopTest, RemovalCancelsEveryPendingCall)
{
    struct Case {
        const char* name;
        std::function<void(Node&, const std::shared_ptr<Action>&)> remove;
    };
    // Four ways of taking the jump off the node; each must drop both pending calls.
    const std::vector<Case> cases = {
        {"stopAllActions", [](Node& n, const auto&) { n.stopAllActions(); }},
        {"stopActionByTag", [](Node& n, const auto&) { n.stopActionByTag(100); }},
        {"stopAction", [](Node& n, const auto& a) { n.stopAction(a); }},
        {"removed with clean-up", [](Node& n, const auto&) { n.removeFromParentAndCleanup(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        midJump.clear();
        landed.clear();
        // The clean-up case takes the node off the scene, so the node is added back before any
        // later round.
        if (node->getParent() == nullptr) {
            scene->addChild(node);
        }
        auto jump = runJump();
        step(0.2);
        c.remove(*node, jump);
        // One more second would pass both 0.42 s and 0.5 s if either call were still pending.
        step(1.0);
        EXPECT_TRUE(midJump.empty());
        EXPECT_TRUE(landed.empty());
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(JumpStopTest, NodeRemovedWithoutCleanUpPausesItsActionsUntilAddedAgain)
{
    runJump();
    step(0.2);
    // Removed without clean-up, the node keeps its actions, but they do not advance while the node
    // is off the scene.
    node->removeFromParentAndCleanup(false);
    step(1.0);
    EXPECT_TRUE(landed.empty());
    scene->addChild(node);
    // The jump ran 0.2 s before removal, so 0.3 s after re-adding completes its 0.5 s.
    step(0.3);
    EXPECT_EQ(landed.size(), 1u);
}

TEST_F(JumpStopTest, AJumpStoppedByItsOwnCallStillRunsTheCallsAfterIt)
{
    std::shared_ptr<Action> jump;
    std::vector<double> after;
    // The second step stops the very sequence it belongs to. `jump` is assigned before any step
    // runs, so the lambda sees it set.
    jump = node->runAction(Sequence::create(
        {JumpBy::create(0.5, Point{100, 0}, 50, 1), CallFunc::create([&] { jump->stop(); }), record(after)}));
    step(0.5);
    // The call after the stopping one still runs in the same frame, and the stopped sequence then
    // leaves the node.
    EXPECT_EQ(after.size(), 1u);
    EXPECT_NEAR(node->getPosition().x, 100.0, 1e-9);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, TweensReachPropertiesOfTargetsThatAreNotNodes)
{
    // A plain ActionTarget that is not a node: only bgVolume exists, other names read as empty,
    // and setting them does nothing.
    struct Music : ActionTarget {
        double volume = 1.0;
        void setFloatProperty(const std::string& name, double value) override
        {
            if (name == "bgVolume") {
                volume = value;
            }
        }
        std::optional<double> getFloatProperty(const std::string& name) const override
        {
            return name == "bgVolume" ? std::optional<double>(volume) : std::nullopt;
        }
    };
    auto music = std::make_shared<Music>();
    ActionManager& actions = director().getActionManager();
    // createFromCurrent takes its start value, 1.0, from the target, so halfway through 0.5 s the
    // volume is 1.0 + (0.1 − 1.0) / 2 = 0.55.
    actions.addAction(ActionTween::createFromCurrent(0.5, "bgVolume", 0.1), music, false);
    step(0.25);
    EXPECT_NEAR(music->volume, 0.55, 1e-9);
    step(0.25);
    EXPECT_NEAR(music->volume, 0.1, 1e-9);
    actions.addAction(Sequence::create({ActionTween::create(0.5, "bgVolume", 0.1, 1.0)}), music, false);
    // While the director is paused, a full second passes with the tween held at its start value of
    // 0.1; after resume, all 0.5 s of the tween still run.
    director().pause();
    step(1.0);
    EXPECT_NEAR(music->volume, 0.1, 1e-9);
    director().resume();
    step(0.5);
    EXPECT_NEAR(music->volume, 1.0, 1e-9);
}

TEST_F(ActionTest, ActionOnANodeFreedMidwayStopsWithoutACrash)
{
    bool called = false;
    // The weak pointer shows whether anything besides the test keeps the node alive.
    std::weak_ptr<Node> watch = node;
    node->runAction(Sequence::create({MoveBy::create(0.5, Point{10, 10}), CallFunc::create([&] { called = true; })}));
    // A detached action's calls would outlive the node: they are dropped with it.
    auto detached = node->runAction(
        Sequence::create({MoveBy::create(0.5, Point{10, 10}), CallFunc::create([&] { called = true; })}));
    step(0.1);
    // The stopped action still holds a pending call, and releasing the node must drop that call
    // too.
    detached->stop();
    node->removeFromParentAndCleanup(false);
    // Off the scene and with the test's last pointer gone, the node is freed even though neither
    // action has finished.
    node.reset();
    EXPECT_TRUE(watch.expired());
    step(1.0);
    EXPECT_FALSE(called);
}

TEST_F(ActionTest, RemoveSelfEndsTheSequenceItIsIn)
{
    bool after = false;
    std::weak_ptr<Node> watch = node;
    node->runAction(
        Sequence::create({DelayTime::create(0.1), RemoveSelf::create(), CallFunc::create([&] { after = true; })}));
    // Only the scene holds the node now. After 0.1 s RemoveSelf takes it off, which frees it and
    // ends the sequence before the last call.
    node.reset();
    step(0.2);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(after);
}

} // namespace
} // namespace quorvane
