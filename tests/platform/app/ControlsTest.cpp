// Switches, segmented controls and page controls driven by injected touches.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/app/PageControl.h"
#include "platform/app/SegmentedControl.h"
#include "platform/app/SwitchControl.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

// Tests the switch, segmented and page controls by placing each in the scene SetUp runs and
// feeding touches through the director's dispatcher. drag maps node-space points to world and then
// UI coordinates and gives every touch a new id; tap is a drag that ends where it began. Each test
// checks the control's state and also which changes reach its value-changed handler, so user taps
// can be told apart from programmatic setters.
class ControlsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = runScene();
    }

    // A touch that begins at `from` (node space of `node`) and ends at `to`.
    void drag(const Node& node, const Point& from, const Point& to)
    {
        auto& touches = director().getTouchDispatcher();
        // The pre-increment makes the first id 1, and later calls never reuse an id.
        touches.touchBegan(++touchId, director().convertToUI(node.convertToWorldSpace(from)));
        touches.touchEnded(touchId, director().convertToUI(node.convertToWorldSpace(to)));
    }
    void tap(const Node& node, const Point& at) { drag(node, at, at); }

    std::shared_ptr<SceneNode> scene;
    std::int64_t touchId = 0;
};

TEST_F(ControlsTest, SwitchFlipsOnATapAndReportsOnlyTaps)
{
    auto control = SwitchControl::create(true);
    control->setPosition(Point{300, 300});
    scene->addChild(control);
    std::vector<bool> reported;
    control->setValueChangedHandler([&](SwitchControl& changed) { reported.push_back(changed.isOn()); });
    // The centre of the switch at its natural size, in node space.
    const Point middle{SwitchControl::kNaturalWidth / 2.0, SwitchControl::kNaturalHeight / 2.0};

    tap(*control, middle);
    EXPECT_FALSE(control->isOn());
    tap(*control, middle);
    EXPECT_TRUE(control->isOn());
    // Sliding off before lifting the finger changes nothing.
    drag(*control, middle, Point{200, 200});
    // A programmatic setOn is not reported, and the slide before it changed nothing, so only the
    // two taps appear.
    control->setOn(false);
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));

    control->setEnabled(false);
    // A disabled switch ignores the tap and reports nothing.
    tap(*control, middle);
    EXPECT_FALSE(control->isOn());
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(ControlsTest, SegmentedControlSelectsTheTappedSegmentOnce)
{
    // The grade selector of a learner without a grade: "Unknown" first.
    auto control =
        SegmentedControl::create({"Unknown", "Grade 1", "Grade 2", "Grade 3", "Grade 4", "Grade 5"}, Size{600, 64});
    control->setPosition(Point{100, 400});
    scene->addChild(control);
    // Both selections happen before the handler is set, so neither one is reported.
    control->setSelectedSegmentIndex(SegmentedControl::kNoSegment);
    control->setSelectedSegmentIndex(0);
    std::vector<int> reported;
    control->setValueChangedHandler(
        [&](SegmentedControl& changed) { reported.push_back(changed.getSelectedSegmentIndex()); });
    // 600 points split over six segments gives 100 each, so segment i centres at 100*i + 50,
    // halfway up the 64 height. For example, index 3 is (350, 32).
    const auto segmentCentre = [](int index) { return Point{100.0 * index + 50.0, 32.0}; };

    tap(*control, segmentCentre(3));
    EXPECT_EQ(control->getSelectedSegmentIndex(), 3);
    EXPECT_EQ(control->getTitleForSegmentAtIndex(3), "Grade 3");
    // Tapping the segment that is already selected reports nothing, so only 3 and then 5 are
    // recorded.
    tap(*control, segmentCentre(3));
    tap(*control, segmentCentre(5));
    EXPECT_EQ(reported, (std::vector<int>{3, 5}));

    control->setSelectedSegmentIndex(1);
    EXPECT_EQ(reported.size(), 2u);
    // Index 6 is past the last segment, 5, and leaves no segment selected.
    control->setSelectedSegmentIndex(6);
    EXPECT_EQ(control->getSelectedSegmentIndex(), SegmentedControl::kNoSegment);
    EXPECT_EQ(control->getTitleForSegmentAtIndex(-1), "");
}

TEST_F(ControlsTest, PageControlStepsTowardTheTappedSide)
{
    auto control = PageControl::create(3, Size{824, 51});
    control->setPosition(Point{100, 200});
    scene->addChild(control);
    std::vector<int> reported;
    control->setValueChangedHandler([&](PageControl& changed) { reported.push_back(changed.getCurrentPage()); });

    // A tap on the right side steps forward: 0 to 1, then 1 to 2. The third tap, on the last page,
    // changes nothing and reports nothing. The left-side tap then goes from 2 to 1.
    tap(*control, Point{800, 25});
    tap(*control, Point{800, 25});
    tap(*control, Point{800, 25});
    tap(*control, Point{10, 25});
    EXPECT_EQ(reported, (std::vector<int>{1, 2, 1}));

    // A scroll sets the page without a report; the page stays within the pages there are.
    control->setCurrentPage(7);
    // 7 is clamped to the last of three pages, 2.
    EXPECT_EQ(control->getCurrentPage(), 2);
    control->setNumberOfPages(1);
    EXPECT_EQ(control->getCurrentPage(), 0);
    control->setNumberOfPages(-4);
    // A negative page count is clamped to 0.
    EXPECT_EQ(control->getNumberOfPages(), 0);
    EXPECT_EQ(reported.size(), 3u);
}

} // namespace
} // namespace quorvane
