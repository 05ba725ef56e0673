/*
 * Drives a sliding strip through the engine's touch dispatcher and frame clock. Each test feeds
 * touches in view coordinates, steps whole frames, and reads the strip's position, velocity and
 * edge state, along with the positions and taps its delegate recorded. makeStrip clears the
 * running scene before it adds a new strip, so a test can rebuild the strip with another content
 * rectangle mid-test, and the claiming node and delegate then refer only to the newest strip.
 * Velocity is sampled by frames while a finger is down. After release the velocity is scaled by
 * the layer's friction each frame, and an edge left inside the rectangle eases back by a twelfth
 * of the gap.
 */
#include "menus/CCSlidingLayer.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Director.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/TouchDispatcher.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

// Records each reported position and each tap point in order, so tests can count the reports and
// compare the last one.
class RecordingSlider : public CCSlidingLayerCallback {
public:
    void sliderPositionUpdated(const Point& position) override { positions.push_back(position); }
    void sliderClicked(const Point& point) override { taps.push_back(point); }

    std::vector<Point> positions;
    std::vector<Point> taps;
};

class CCSlidingLayerTest : public EngineTest {
protected:
    // Size of the content rectangle used by SetUp; the strip itself is built twice kWidth wide, so
    // it can slide one full view to the left.
    static constexpr double kWidth = 1024.0;
    static constexpr double kHeight = 768.0;

    // A strip two views wide over the whole view, as the world menu has it.
    void SetUp() override
    {
        EngineTest::SetUp();
        makeStrip(Rect{0.0, 0.0, kWidth, kHeight});
    }

    // Runs a plain scene first if none is running, then removes every child, so an earlier strip
    // and its delegate no longer take touches.
    void makeStrip(const Rect& contentRect)
    {
        auto scene = director().getRunningScene();
        if (!scene) {
            scene = runScene();
        }
        scene->removeAllChildrenWithCleanup(true);
        strip = CCSlidingLayer::slidingLayer(CCSlidingLayer::SlideHorizontal, Color::clear(),
                                             Size{2.0 * kWidth, kHeight}, contentRect);
        delegate = std::make_shared<RecordingSlider>();
        strip->setDelegate(delegate);
        scene->addChild(strip);
    }

    TouchDispatcher& touches() { return director().getTouchDispatcher(); }
    // Engine points (origin bottom left) as the view reports them.
    static Point view(double x, double y) { return Point{x, kHeight - y}; }

    // Drags by dx in one frame and lets go: a release velocity of dx / 2.
    void flick(double dx)
    {
        touches().touchBegan(1, view(600, 300));
        // The frame after each touch event is what samples the drag.
        // ADragMovesTheStripWithTheFingerOnly shows that a 30-point move followed by one frame
        // reads as -15.
        step(kFrame);
        touches().touchMoved(1, view(600 + dx, 300));
        step(kFrame);
        touches().touchEnded(1, view(600 + dx, 300));
    }

    std::shared_ptr<CCSlidingLayer> strip;
    std::shared_ptr<RecordingSlider> delegate;
};

TEST_F(CCSlidingLayerTest, StartsAtRestAtTheRectanglesOriginAndClaimsEveryTouch)
{
    // A rectangle offset to (30, 40) puts the strip's bottom-left anchor exactly there. The touch
    // at (5000, 5000) lies outside both the rectangle and the view, yet the strip is still the
    // claiming node.
    makeStrip(Rect{30.0, 40.0, kWidth, kHeight});
    EXPECT_EQ(strip->getPosition(), (Point{30.0, 40.0}));
    EXPECT_EQ(strip->getAnchorPoint(), (Point{0.0, 0.0}));
    EXPECT_FLOAT_EQ(strip->getVelocity(), 0.0f);
    EXPECT_EQ(strip->getEdgeState(), CCSlidingLayer::EdgeFree);
    touches().touchBegan(1, view(5000, 5000));
    EXPECT_EQ(touches().getClaimingNode(1), strip);
}

TEST_F(CCSlidingLayerTest, AFlickGlidesWithFrictionAndReportsUntilSlowerThanOnePointAFrame)
{
    flick(-60.0);
    // flick(-60) releases at -30 a frame. The first glide move of 28.8 is 30 × 0.96, and the next
    // two are 27.648 and 26.54208, each 0.96 of the one before.
    ASSERT_FLOAT_EQ(strip->getVelocity(), -30.0f);
    ASSERT_TRUE(delegate->taps.empty());
    const double released = strip->getPosition().x;
    // Drops the reports made during the drag, so only the glide's reports are counted.
    delegate->positions.clear();

    std::vector<double> moves;
    double last = released;
    for (int frame = 1; frame <= 120; ++frame) {
        step(kFrame);
        // The strip travels left, so last minus current is positive and should shrink every frame.
        moves.push_back(last - strip->getPosition().x);
        last = strip->getPosition().x;
    }
    EXPECT_NEAR(moves[0], 28.8, 1e-4);
    EXPECT_NEAR(moves[1], 27.648, 1e-4);
    EXPECT_NEAR(moves[2], 26.54208, 1e-3);
    for (std::size_t i = 1; i < moves.size(); ++i) {
        EXPECT_LT(moves[i], moves[i - 1]);
    }
    // 30 x 0.96^83 is just above one point a frame, 30 x 0.96^84 below.
    ASSERT_EQ(delegate->positions.size(), 83U);
    // Repeats the layer's float recurrence for the 83 reported frames (velocity times Friction,
    // then added to x), so the last report can be checked to float precision.
    float expected = static_cast<float>(released);
    float velocity = -30.0f;
    for (int frame = 0; frame < 83; ++frame) {
        velocity *= CCSlidingLayer::Friction;
        expected += velocity;
    }
    EXPECT_FLOAT_EQ(static_cast<float>(delegate->positions.back().x), expected);
    EXPECT_EQ(strip->getEdgeState(), CCSlidingLayer::EdgeFree);
}

TEST_F(CCSlidingLayerTest, AGapAtTheLeftEasesBackByATwelfthAFrameWithoutOvershoot)
{
    // A move of 50 points to the right, with no frame before release, leaves the strip at x = 50
    // and opens a 50-point gap at the left edge.
    touches().touchBegan(1, view(400, 300));
    step(kFrame);
    touches().touchMoved(1, view(450, 300));
    touches().touchEnded(1, view(450, 300));
    ASSERT_DOUBLE_EQ(strip->getPosition().x, 50.0);

    step(kFrame);
    EXPECT_EQ(strip->getEdgeState(), CCSlidingLayer::EdgeLeftInside);
    // On the first frame, the velocity is set to minus a twelfth of the gap: -50 / 12 ≈ -4.1667.
    EXPECT_NEAR(strip->getVelocity(), -4.1667f, 1e-4);
    EXPECT_NEAR(strip->getPosition().x, 50.0 - 50.0 / 12.0, 1e-4);
    double previous = strip->getPosition().x;
    for (int frame = 0; frame < 200; ++frame) {
        step(kFrame);
        const double x = strip->getPosition().x;
        // For 200 frames the strip must never pass 0 and never move right, so the easing neither
        // overshoots nor bounces.
        ASSERT_GE(x, 0.0) << "frame " << frame;
        ASSERT_LE(x, previous) << "frame " << frame;
        previous = x;
    }
    EXPECT_LT(previous, 0.01);
}

TEST_F(CCSlidingLayerTest, AGapAtTheRightEasesTheStripBackToTheRight)
{
    // At x = -1100 the 2048-wide strip ends at 948, which is 76 short of the rectangle's right
    // side at 1024. The first frame therefore moves it right by 76 / 12 ≈ 6.33, and three seconds
    // later it rests near -1024.
    strip->setPosition(Point{-1100.0, 0.0});
    step(kFrame);
    EXPECT_EQ(strip->getEdgeState(), CCSlidingLayer::EdgeRightInside);
    EXPECT_NEAR(strip->getPosition().x, -1100.0 + 76.0 / 12.0, 1e-3);
    step(3.0);
    EXPECT_NEAR(strip->getPosition().x, -1024.0, 0.5);
}

TEST_F(CCSlidingLayerTest, OnlyTouchesThatEndWithoutMovingAreTaps)
{
    // label names the case, contentRect is the strip's rectangle, paused means the director is
    // paused before the touch, moves are view points, and tap is whether exactly one tap is
    // expected.
    struct Case {
        const char* label;
        Rect contentRect;
        bool paused;
        std::vector<Point> moves;
        bool tap;
    };
    const Rect whole{0.0, 0.0, kWidth, kHeight};
    // Only the second case ends as a drag, because its last move changed x. A last move onto the
    // same spot, a touch begun outside the rectangle, and a touch begun while paused all count as
    // taps, even though the finger travelled.
    const std::vector<Case> cases = {
        {"never moved", whole, false, {}, true},
        {"moved, the last move changed the place", whole, false, {{520, 300}, {540, 300}}, false},
        {"moved, the last move stayed in place", whole, false, {{520, 300}, {520, 300}}, true},
        {"began outside the rectangle", Rect{0.0, 400.0, kWidth, 368.0}, false, {{520, 300}, {560, 300}}, true},
        {"began while paused", whole, true, {{520, 300}, {560, 300}}, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.label);
        makeStrip(entry.contentRect);
        if (entry.paused) {
            director().pause();
        }
        touches().touchBegan(1, view(500, 300));
        for (const Point& move : entry.moves) {
            touches().touchMoved(1, view(move.x, move.y));
        }
        // The expected tap point is the unconverted view point, so the delegate receives taps in
        // top-left view coordinates.
        const Point end = entry.moves.empty() ? Point{500, 300} : entry.moves.back();
        touches().touchEnded(1, view(end.x, end.y));
        if (entry.tap) {
            ASSERT_EQ(delegate->taps.size(), 1U);
            EXPECT_EQ(delegate->taps.front(), end);
        } else {
            EXPECT_TRUE(delegate->taps.empty());
        }
        EXPECT_FALSE(strip->isDragging());
        // Resumes so that the next case begins with the director running.
        director().resume();
    }
}

TEST_F(CCSlidingLayerTest, ADragMovesTheStripWithTheFingerOnly)
{
    touches().touchBegan(1, view(500, 300));
    // The 50-point vertical change is ignored: the horizontal strip follows only the -30 change in
    // x.
    touches().touchMoved(1, view(470, 350));
    EXPECT_TRUE(strip->isDragging());
    EXPECT_EQ(strip->getPosition(), (Point{-30.0, 0.0}));
    // The frame only measures while the finger is down.
    step(kFrame);
    EXPECT_EQ(strip->getPosition(), (Point{-30.0, 0.0}));
    EXPECT_FLOAT_EQ(strip->getVelocity(), -15.0f);
}

TEST_F(CCSlidingLayerTest, ACancelledDragEndsWithoutATapAndTheStripGlidesOn)
{
    touches().touchBegan(1, view(500, 300));
    step(kFrame);
    // A 60-point drag sampled over frames gives a leftward velocity before the cancel.
    touches().touchMoved(1, view(440, 300));
    step(kFrame);
    touches().cancelAllTouches();
    EXPECT_FALSE(strip->isDragging());
    EXPECT_FALSE(strip->isMoving());
    EXPECT_TRUE(delegate->taps.empty());
    const double x = strip->getPosition().x;
    step(kFrame);
    // After the cancel the strip keeps gliding left on that velocity, instead of stopping or
    // easing.
    EXPECT_LT(strip->getPosition().x, x);
    // The next touch starts clean: a tap is a tap.
    touches().touchBegan(2, view(300, 300));
    touches().touchEnded(2, view(300, 300));
    EXPECT_EQ(delegate->taps.size(), 1U);
}

TEST_F(CCSlidingLayerTest, AVerticalStripEasesDownWhenItsLowerEdgeIsInside)
{
    auto scene = director().getRunningScene();
    // A vertical column 100 high inside a 300-high rectangle, placed at y = 160.
    auto column = CCSlidingLayer::slidingLayer(CCSlidingLayer::SlideVertical, Color::clear(), Size{kWidth, 100.0},
                                               Rect{0.0, 0.0, kWidth, 300.0});
    scene->addChild(column);
    column->setPosition(Point{0.0, 160.0});
    step(kFrame);
    EXPECT_EQ(column->getEdgeState(), CCSlidingLayer::EdgeLowerInside);
    // The first frame moves the column down by 60 / 12 = 5 along y only; x stays at 0.
    EXPECT_NEAR(column->getPosition().y, 160.0 - 60.0 / 12.0, 1e-4);
    EXPECT_DOUBLE_EQ(column->getPosition().x, 0.0);
}

} // namespace
} // namespace quorvane
