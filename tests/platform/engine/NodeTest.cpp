// The scene graph: order, tags, geometry, opacity and the life cycle.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/LayerGradient.h"
#include "platform/engine/Node.h"
#include "platform/engine/ProgressBar.h"
#include "platform/engine/RedrawFlag.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

// Each NodeTest case runs inside EngineTest's fixture, which also gives the enter and exit test
// its runScene().
class NodeTest : public EngineTest {};

// A still screen whose layout code sets the same values every frame must
// not keep drawing: only a setter that changes something asks for a frame.
TEST_F(NodeTest, SettingTheSameValueAgainAsksForNoFrame)
{
    auto node = Node::create();
    auto bar = ProgressBar::create(nullptr);
    auto gradient = LayerGradient::create(Color{1, 0, 0, 1}, Color{0, 0, 1, 1});
    // The starting cascade setting is kept so that the cascade case can set the opposite value.
    // Setting the value the node already has would ask for no frame even on the first call.
    const bool cascadesAtFirst = node->isCascadeOpacityEnabled();
    struct Case {
        const char* setter;
        // Each lambda sets a fixed value, so its second call repeats exactly what the first one
        // set.
        std::function<void()> set;
    };
    const std::vector<Case> cases = {
        {"position",
         [&] {
             node->setPosition(Point{10, 20});
         }},
        {"anchor",
         [&] {
             node->setAnchorPoint(Point{0.25, 0.75});
         }},
        {"size",
         [&] {
             node->setContentSize(Size{30, 40});
         }},
        {"rotation", [&] { node->setRotation(15.0); }},
        {"scale", [&] { node->setScale(1.5); }},
        {"scale x", [&] { node->setScaleX(2.0); }},
        {"scale y", [&] { node->setScaleY(0.5); }},
        {"skew", [&] { node->setSkewX(5.0); }},
        {"colour",
         [&] {
             node->setColor(Color{0.5, 0.25, 1.0, 1.0});
         }},
        {"opacity", [&] { node->setOpacity(0.5); }},
        {"visible", [&] { node->setVisible(false); }},
        {"cascade", [&] { node->setCascadeOpacityEnabled(!cascadesAtFirst); }},
        {"percentage", [&] { bar->setPercentage(40.0); }},
        {"gradient",
         [&] {
             gradient->setStartColor(Color{0, 1, 0, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setter);
        // RedrawFlag is shared by every node, so it is cleared before each call; that way, only
        // that call can have marked it.
        RedrawFlag::clear();
        c.set();
        EXPECT_TRUE(RedrawFlag::isMarked()) << "a change asks for a frame";
        RedrawFlag::clear();
        c.set();
        EXPECT_FALSE(RedrawFlag::isMarked()) << "the same value again does not";
    }
}

// The tag defaults to 0, so children made without one carry tag 0, and getChildByTag(0) finds
// them.
std::shared_ptr<Node> named(const std::string& name, std::int64_t tag = 0)
{
    auto node = Node::create();
    node->setName(name);
    node->setTag(tag);
    return node;
}

// The names are single letters joined in getChildren() order, so the string spells out the child
// order directly.
std::string namesOf(const Node& parent)
{
    std::string names;
    for (const auto& child : parent.getChildren()) {
        names += child->getName();
    }
    return names;
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenByArrival)
{
    auto parent = Node::create();
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), 0);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"), -1);
    // Lowest z comes first and arrival breaks ties: d (-1), b (0), then a and c (both 1) in the
    // order they were added.
    EXPECT_EQ(namesOf(*parent), "dbac");

    // Re-ordered nodes go after the others of their new z.
    parent->reorderChild(parent->getChildByName("a").get(), 1);
    // Reordering "a" to the z it already has still moves it behind "c". Then raising "d" to z 5
    // sends it to the end.
    EXPECT_EQ(namesOf(*parent), "dbca");
    parent->getChildByName("d")->setZOrder(5);
    EXPECT_EQ(namesOf(*parent), "bcad");
}

TEST_F(NodeTest, TagLookupsFindTheFirstChildInOrder)
{
    auto parent = Node::create();
    parent->addChild(named("untagged"), 2);
    parent->addChild(named("late", 1001), 3);
    parent->addChild(named("early", 1001), 1);
    // The third argument to addChild sets the tag. "wide" was named with tag 0, yet it is found by
    // 1<<40 below, and getChildByTag(0) still returns "untagged" even though "wide" sits earlier
    // at z 0. This also shows that 64-bit tags are kept whole.
    parent->addChild(named("big", 90909081), 0, std::int64_t{90909081});
    parent->addChild(named("wide"), 0, std::int64_t{1} << 40);

    // "early" has z 1 and "late" has z 3, so "early" comes first in child order although it was
    // added later.
    EXPECT_EQ(parent->getChildByTag(1001)->getName(), "early");
    EXPECT_EQ(parent->getChildByTag(0)->getName(), "untagged");
    EXPECT_EQ(parent->getChildByTag(std::int64_t{1} << 40)->getName(), "wide");
    EXPECT_EQ(parent->getChildByTag(42), nullptr);

    // Only the first match in order is removed, so "late" is found next. Removing tag 42 matches
    // nothing, which leaves 4 of the 5 children.
    parent->removeChildByTag(1001);
    EXPECT_EQ(parent->getChildByTag(1001)->getName(), "late");
    parent->removeChildByTag(42); // nothing to remove
    EXPECT_EQ(parent->getChildrenCount(), 4u);
}

TEST_F(NodeTest, BoundingBoxIncludesScaleRotationAndAnchor)
{
    auto node = Node::create();
    node->setContentSize(Size{100, 50});
    node->setAnchorPoint(Point{0.5, 0.5});
    node->setPosition(Point{200, 100});
    node->setScale(2.0);
    // The 100x50 size at scale 2 gives 200x100. Centred on (200,100) by the middle anchor, the box
    // starts at (100,50).
    EXPECT_EQ(node->getBoundingBox(), (Rect{100, 50, 200, 100}));

    node->setRotation(90); // clockwise: the long side stands up
    // After turning 90 degrees, the 200x100 box becomes 100 wide and 200 tall about the same
    // centre, so its origin is (150,0).
    const Rect turned = node->getBoundingBox();
    EXPECT_NEAR(turned.origin.x, 150, 1e-9);
    EXPECT_NEAR(turned.origin.y, 0, 1e-9);
    EXPECT_NEAR(turned.size.width, 100, 1e-9);
    EXPECT_NEAR(turned.size.height, 200, 1e-9);

    // Clockwise: the node's right edge points down after 90 degrees.
    node->setScale(1.0);
    // The AR variant measures the point from the anchor. With y pointing up, the point 50 to the
    // right turns clockwise to 50 below the centre: (200,100) becomes (200,50).
    const Point right = node->convertToWorldSpaceAR(Point{50, 0});
    EXPECT_NEAR(right.x, 200, 1e-9);
    EXPECT_NEAR(right.y, 50, 1e-9);
}

TEST_F(NodeTest, WorldAndNodeSpaceConvertThroughEveryParent)
{
    auto outer = Node::create();
    outer->setPosition(Point{100, 100});
    outer->setRotation(-90);
    outer->setScale(2.0);
    auto inner = Node::create();
    inner->setPosition(Point{10, 0});
    outer->addChild(inner);

    // (5,0) in inner is (15,0) in outer. Scale 2 makes it (30,0), and -90 degrees (anticlockwise)
    // turns it to (0,30). Outer's position then adds (100,100), giving (100,130).
    const Point world = inner->convertToWorldSpace(Point{5, 0});
    EXPECT_NEAR(world.x, 100, 1e-9);
    EXPECT_NEAR(world.y, 130, 1e-9);
    const Point back = inner->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST_F(NodeTest, OpacityIsLimitedToOneAndCascadesToChildren)
{
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    // Opacity is clamped to the range 0 to 1, so 240 reads back as 1 and -3 as 0.
    parent->setOpacity(240);
    EXPECT_DOUBLE_EQ(parent->getOpacity(), 1.0);
    parent->setOpacity(-3);
    EXPECT_DOUBLE_EQ(parent->getOpacity(), 0.0);

    parent->setOpacity(0.5);
    child->setOpacity(0.5);
    // With cascading on, the child shows 0.5 x 0.5. Once the parent stops cascading, the child
    // shows only its own 0.5.
    EXPECT_DOUBLE_EQ(child->getDisplayedOpacity(), 0.25);
    parent->setCascadeOpacityEnabled(false);
    EXPECT_DOUBLE_EQ(child->getDisplayedOpacity(), 0.5);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtreeAndExitHandlersMayEmptyTheNode)
{
    std::vector<std::string> log;
    // Each handler calls the base first and logs after. So "enter child" preceding "enter layer"
    // shows the base enters the children before it returns, and when the layer empties itself on
    // exit, its children have already exited.
    struct Logged : Node {
        std::vector<std::string>* log = nullptr;
        bool emptyOnExit = false;
        void onEnter() override
        {
            Node::onEnter();
            log->push_back("enter " + getName());
        }
        void onExit() override
        {
            Node::onExit();
            log->push_back("exit " + getName());
            if (emptyOnExit) {
                removeAllChildren();
            }
        }
    };
    auto make = [&log](const std::string& name) {
        auto node = std::make_shared<Logged>();
        node->setName(name);
        node->log = &log;
        return node;
    };
    auto layer = make("layer");
    layer->emptyOnExit = true;
    auto child = make("child");
    layer->addChild(child);

    // The scene is already running, so adding the layer to it runs onEnter through the whole
    // subtree.
    auto scene = runScene();
    scene->addChild(layer);
    EXPECT_TRUE(child->isRunning());
    scene->removeChild(layer);
    EXPECT_EQ(log, (std::vector<std::string>{"enter child", "enter layer", "exit child", "exit layer"}));
    // removeAllChildren, called from inside the exit handler, empties the layer and unparents the
    // child, which is left stopped.
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTest, ANodeCannotBeAddedTwiceOrUnderItsOwnChild)
{
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    auto other = Node::create();
    // A node that already has a parent is refused by another one, so it keeps its first parent.
    other->addChild(child);
    EXPECT_EQ(child->getParent(), parent.get());
    // Adding a node under its own child is refused, so no cycle forms and both nodes stay as they
    // were.
    child->addChild(parent);
    EXPECT_EQ(parent->getParent(), nullptr);
    EXPECT_EQ(child->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ChildrenOutliveAFreedParentWithoutADanglingParent)
{
    auto child = Node::create();
    {
        auto parent = Node::create();
        // The parent is freed at the end of this block, yet the child lives on, and both of its
        // parent accessors then return null.
        parent->addChild(child);
    }
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getParentShared(), nullptr);
}

} // namespace
} // namespace quorvane
