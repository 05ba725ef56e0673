// Touch delivery: hit tests through transformed parents, order, claiming
// and several fingers at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/Touch.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

// Test node, 100 by 100, that accepts interaction. Each callback is recorded as its name plus the
// touch id, with the touch point in the node's own space. When sharedLog is set, it also appends
// "name what" to a log shared across nodes, showing the order in which they were asked.
struct Recorder : Node {
    // Returned from touchBegan; false lets the dispatcher offer the touch to the next node down.
    bool claims = true;
    std::vector<std::string> events;
    std::vector<Point> locations;
    // Not owned; each test points it at a local vector that outlives the taps.
    std::vector<std::string>* sharedLog = nullptr;

    Recorder()
    {
        setUserInteractionEnabled(true);
        setContentSize(Size{100, 100});
    }
    void note(const std::string& what, const Touch& touch)
    {
        events.push_back(what + std::to_string(touch.getId()));
        locations.push_back(touch.locationInNode(*this));
        if (sharedLog != nullptr) {
            sharedLog->push_back(getName() + " " + what);
        }
    }
    bool touchBegan(Touch& touch, const TouchEvent&) override
    {
        note("began", touch);
        return claims;
    }
    void touchMoved(Touch& touch, const TouchEvent&) override { note("moved", touch); }
    void touchEnded(Touch& touch, const TouchEvent&) override { note("ended", touch); }
    void touchCancelled(Touch& touch, const TouchEvent&) override { note("cancelled", touch); }
};

class TouchTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = runScene();
    }

    TouchDispatcher& touches() { return director().getTouchDispatcher(); }
    // Engine point to the view point the platform reports.
    Point view(double x, double y) { return director().convertToUI(Point{x, y}); }
    // Begins and ends with the same id and point, so the end goes to whoever claimed the touch at
    // its start.
    void tap(std::int64_t id, double x, double y)
    {
        touches().touchBegan(id, view(x, y));
        touches().touchEnded(id, view(x, y));
    }

    std::shared_ptr<SceneNode> scene;
};

TEST_F(TouchTest, HitTestsGoThroughRotatedAndScaledParents)
{
    auto parent = Node::create();
    parent->setPosition(Point{512, 384});
    parent->setRotation(90);
    parent->setScale(2.0);
    auto button = std::make_shared<Recorder>();
    button->setContentSize(Size{50, 20});
    parent->addChild(button);
    scene->addChild(parent);

    // On screen the button covers x 512..552, y 284..384 (turned clockwise, doubled).
    tap(1, 530, 300);
    // Doubled and turned, the 50 by 20 button spans 40 wide and 100 high. The tap's local point is
    // x = (384 - 300) / 2 = 42 along the button and y = (530 - 512) / 2 = 9 across it.
    ASSERT_EQ(button->events, (std::vector<std::string>{"began1", "ended1"}));
    EXPECT_NEAR(button->locations[0].x, 42, 1e-9);
    EXPECT_NEAR(button->locations[0].y, 9, 1e-9);

    // Each of these lands just past one edge: above y 384, right of x 552 and left of x 512.
    tap(2, 530, 390);
    tap(3, 600, 300);
    tap(4, 480, 300);
    EXPECT_EQ(button->events.size(), 2u);
}

TEST_F(TouchTest, TheTopMostNodeIsAskedFirstAndMayPassTheTouchOn)
{
    std::vector<std::string> log;
    auto below = std::make_shared<Recorder>();
    auto above = std::make_shared<Recorder>();
    below->setName("below");
    above->setName("above");
    below->sharedLog = &log;
    above->sharedLog = &log;
    // above is added first but with the higher z order, so the order of asking follows z, not
    // insertion.
    scene->addChild(above, 2);
    scene->addChild(below, 1);

    above->claims = false;
    tap(1, 50, 50);
    // The node that declined gets no end event; only the claimer hears the rest of the touch.
    EXPECT_EQ(log, (std::vector<std::string>{"above began", "below began", "below ended"}));

    log.clear();
    above->claims = true;
    tap(2, 50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"above began", "above ended"}));

    // Hidden nodes and nodes without user interaction are passed over.
    log.clear();
    above->setVisible(false);
    tap(3, 50, 50);
    above->setVisible(true);
    above->setUserInteractionEnabled(false);
    tap(4, 50, 50);
    // In both taps above is not even asked, so no "above began" appears.
    EXPECT_EQ(log, (std::vector<std::string>{"below began", "below ended", "below began", "below ended"}));
}

TEST_F(TouchTest, TwoFingersReachTheTwoHalvesOfASplitScreen)
{
    auto left = std::make_shared<Recorder>();
    auto right = std::make_shared<Recorder>();
    left->setContentSize(Size{512, 768});
    right->setContentSize(Size{512, 768});
    right->setPosition(Point{512, 0});
    scene->addChild(left);
    scene->addChild(right);

    // left spans x 0..512 and right spans 512..1024. Moves and ends come interleaved, and each
    // goes only to the node that claimed that id.
    touches().touchBegan(1, view(100, 100));
    touches().touchBegan(2, view(900, 100));
    EXPECT_EQ(touches().getActiveTouchCount(), 2u);
    touches().touchMoved(2, view(910, 120));
    touches().touchMoved(1, view(110, 120));
    touches().touchEnded(1, view(110, 120));
    touches().touchEnded(2, view(910, 120));
    EXPECT_EQ(left->events, (std::vector<std::string>{"began1", "moved1", "ended1"}));
    EXPECT_EQ(right->events, (std::vector<std::string>{"began2", "moved2", "ended2"}));
    EXPECT_EQ(touches().getActiveTouchCount(), 0u);

    // A node without multi-touch does not take a second finger; the node below may.
    auto under = std::make_shared<Recorder>();
    under->setContentSize(Size{1024, 768});
    scene->addChild(under, -1);
    touches().touchBegan(3, view(100, 100));
    touches().touchBegan(4, view(120, 100));
    // Touch 4 is over left too, but left already holds touch 3, so it falls through to under at z
    // -1.
    EXPECT_EQ(touches().getClaimingNode(3), left);
    EXPECT_EQ(touches().getClaimingNode(4), under);
}

TEST_F(TouchTest, ANodeRemovedWhileHoldingATouchHearsNothingMore)
{
    auto holder = std::make_shared<Recorder>();
    std::weak_ptr<Recorder> watch = holder;
    scene->addChild(holder);
    touches().touchBegan(1, view(10, 10));
    // Removing the node while it holds touch 1 stops its callbacks. The expired weak pointer shows
    // nothing else keeps it alive, yet the later move and end for id 1 still clear the active
    // touch.
    holder->removeFromParent();
    EXPECT_EQ(holder->events, (std::vector<std::string>{"began1"}));
    holder.reset();
    EXPECT_TRUE(watch.expired());
    touches().touchMoved(1, view(20, 20));
    touches().touchEnded(1, view(20, 20));
    EXPECT_EQ(touches().getActiveTouchCount(), 0u);
}

TEST_F(TouchTest, TouchesAreDeliveredWhileTheDirectorIsPaused)
{
    auto layer = std::make_shared<Recorder>();
    scene->addChild(layer);
    director().pause();
    // Pausing does not stop delivery: began and ended both arrive.
    tap(1, 10, 10);
    EXPECT_EQ(layer->events.size(), 2u);
}

} // namespace
} // namespace quorvane
