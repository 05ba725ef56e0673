// The grade selector: its segments, the first selection, what a choice posts
// and that every title reads whichever grade is chosen.
#include "parents/GradeView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ParentsTest.h"
#include "platform/app/OverlayWindow.h"
#include "platform/engine/Label.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/TextContrast.h"

namespace quorvane {
namespace {

// Each test starts with a running scene, a fresh shared overlay window and an observer that
// records every grade posted on a student grade change.
class GradeViewTest : public ParentsTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first and the overlay window is reset after it, so each test begins
        // with a fresh shared instance.
        ParentsTest::SetUp();
        OverlayWindow::resetSharedInstanceForTesting();
        scene = runScene();
        NotificationCenter::defaultCenter().addObserver(
            GradeView::StudentGradeChangedNotification, [this](const Notification& posted) {
                // Each posting appends the value under GradeKey in posting order, so a case
                // compares the whole sequence, and a tap that posts nothing leaves the list empty.
                posted_.push_back(posted.object.value_or(NotificationObject{})[GradeView::GradeKey]);
            });
    }
    void TearDown() override
    {
        // Restores the device sources that setTimeZone replaced, before the base tear-down runs.
        DeviceInfo::resetSources();
        OverlayWindow::resetSharedInstanceForTesting();
        ParentsTest::TearDown();
    }
    void setTimeZone(const std::string& zone)
    {
        // A default Sources with only the zone name set replaces whatever sources were installed.
        DeviceInfo::Sources sources;
        sources.timeZoneName = zone;
        DeviceInfo::setSources(sources);
    }
    // A tap on a segment of the control.
    void tapSegment(const GradeView& view, int index)
    {
        const auto& control = view.getGradeButtons();
        // Segments are taken as equal in width and the tap lands at the centre of one: a 768-wide
        // control of six segments gives 128 each, so index 3 is tapped at x = 448, half way up,
        // converted from the control's space to world space.
        const double width = control->getContentSize().width / control->getNumberOfSegments();
        tapAt(control->convertToWorldSpace(Point{width * (index + 0.5), control->getContentSize().height / 2.0}));
    }

    std::shared_ptr<SceneNode> scene;
    // Grades posted since the last clear, as strings.
    std::vector<std::string> posted_;
};

TEST_F(GradeViewTest, SegmentsSelectionAndPostedGrades)
{
    // titles and selected are what the control must show at first; tapped is the segment tapped
    // afterwards, and posted the grades that tap must post.
    struct Case {
        const char* name;
        std::optional<int> grade;
        const char* zone;
        std::vector<std::string> titles;
        int selected;
        int tapped;
        std::vector<std::string> posted;
    };
    // With no grade, and for 9, an "Unknown" segment leads and is selected; with grade 3 the
    // selection is index 2. A London zone shows school years one above the grade, yet tapping its
    // first segment posts "1", so the posted value is the grade, not the title. Choosing the
    // already selected "Unknown" posts nothing.
    const Case cases[] = {
        {"no grade",
         std::nullopt,
         "America/New_York",
         {"Unknown", "Grade 1", "Grade 2", "Grade 3", "Grade 4", "Grade 5"},
         0,
         3,
         {"3"}},
        {"no grade, Unknown chosen again",
         std::nullopt,
         "UTC",
         {"Unknown", "Grade 1", "Grade 2", "Grade 3", "Grade 4", "Grade 5"},
         0,
         0,
         {}},
        {"grade 3", 3, "UTC", {"Grade 1", "Grade 2", "Grade 3", "Grade 4", "Grade 5"}, 2, 4, {"5"}},
        {"grade 3 in London", 3, "Europe/London", {"Year 2", "Year 3", "Year 4", "Year 5", "Year 6"}, 2, 0, {"1"}},
        {"grade out of range",
         9,
         "UTC",
         {"Unknown", "Grade 1", "Grade 2", "Grade 3", "Grade 4", "Grade 5"},
         0,
         1,
         {"1"}},
    };
    const Size view = director().getWinSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setTimeZone(c.zone);
        // The observer outlives each case, so its record is emptied first.
        posted_.clear();
        // The parent covers the top half of the window.
        auto parent = OverlayView::create(Rect{0, 0, view.width, view.height / 2});
        OverlayWindow::getSharedInstance().getRootView()->addSubview(parent);
        auto grades = GradeView::create(parent, Point{40, 30}, c.grade);
        scene->addChild(grades);
        const auto& control = grades->getGradeButtons();
        ASSERT_NE(control, nullptr);
        std::vector<std::string> titles;
        for (int i = 0; i < control->getNumberOfSegments(); ++i) {
            titles.push_back(control->getTitleForSegmentAtIndex(i));
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(control->getSelectedSegmentIndex(), c.selected);
        // The view is a twelfth of the window's height tall and its control three quarters of the
        // window's width wide.
        EXPECT_DOUBLE_EQ(grades->getHeight(), view.height / 12);
        EXPECT_DOUBLE_EQ(control->getContentSize().width, view.width * 0.75);
        tapSegment(*grades, c.tapped);
        EXPECT_EQ(posted_, c.posted);
        grades->removeFromParent();
        // Removing the view from its parent must drop the control and take its views off the
        // parent, which is then taken off the root view before the next case.
        EXPECT_EQ(grades->getGradeButtons(), nullptr);
        EXPECT_TRUE(parent->getSubviews().empty());
        parent->removeFromSuperview();
    }
}

// Every title, the chosen one's too, reaches the 4.5:1 contrast asked of
// body text on the frame drawn headless, with each segment chosen in turn
// by a tap, for grades, school years and the leading "Unknown".
TEST_F(GradeViewTest, EveryTitleReadsWhicheverSegmentIsChosen)
{
    constexpr double kReadableContrast = 4.5;
    const Size pixels = director().getWinSizeInPixels();
    // A headless back end of the window's pixel size makes each frame actually drawn, so a label's
    // contrast can be measured on it.
    auto backend = HeadlessBackend::create(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
    ASSERT_NE(backend, nullptr);
    director().setBackend(backend);
    const struct {
        const char* name;
        std::optional<int> grade;
        const char* zone;
    } cases[] = {
        {"grades", 1, "UTC"},
        {"school years", 2, "Europe/London"},
        {"no grade yet", std::nullopt, "UTC"},
    };
    const Size view = director().getWinSize();
    for (const auto& c : cases) {
        setTimeZone(c.zone);
        auto parent = OverlayView::create(Rect{0, 0, view.width, view.height / 2});
        OverlayWindow::getSharedInstance().getRootView()->addSubview(parent);
        auto grades = GradeView::create(parent, Point{40, 30}, c.grade);
        scene->addChild(grades);
        const auto& control = grades->getGradeButtons();
        ASSERT_NE(control, nullptr);
        for (int chosen = 0; chosen < control->getNumberOfSegments(); ++chosen) {
            tapSegment(*grades, chosen);
            ASSERT_EQ(control->getSelectedSegmentIndex(), chosen);
            // One frame is drawn after each tap so the measured frame shows the new selection.
            step(kFrame);
            for (const auto& child : control->getChildren()) {
                auto title = std::dynamic_pointer_cast<Label>(child);
                // Only Label children are measured; other children of the control are skipped.
                if (!title) {
                    continue;
                }
                SCOPED_TRACE(testing::Message() << c.name << ": \"" << title->getString() << "\" with \""
                                                << control->getTitleForSegmentAtIndex(chosen) << "\" chosen");
                const auto ratio = test::labelContrast(director(), *title);
                // An empty ratio means no measurement was made, which stops the test outright.
                ASSERT_TRUE(ratio);
                EXPECT_GE(*ratio, kReadableContrast);
            }
        }
        grades->removeFromParent();
        parent->removeFromSuperview();
    }
}

} // namespace
} // namespace quorvane
