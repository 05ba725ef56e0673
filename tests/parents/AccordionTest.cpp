// The accordion: stacking, opening and closing sections by their headers,
// dividers and arrow places, over the manual clock.
#include "parents/FenwoAccordionView.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ParentsTest.h"
#include "platform/app/OverlayAnimation.h"
#include "platform/app/OverlayWindow.h"

namespace quorvane {
namespace {

// Each test runs a scene, with overlay animations and the shared window reset before and after, so
// no view or animation carries from one test to the next.
class AccordionTest : public ParentsTest {
protected:
    static constexpr double kWidth = 600.0;

    void SetUp() override
    {
        ParentsTest::SetUp();
        OverlayAnimation::resetForTesting();
        OverlayWindow::resetSharedInstanceForTesting();
        scene = runScene();
    }
    void TearDown() override
    {
        OverlayAnimation::resetForTesting();
        OverlayWindow::resetSharedInstanceForTesting();
        ParentsTest::TearDown();
    }

    // A header view of the given height, as wide as the accordion.
    static std::shared_ptr<OverlayView> header(double height)
    {
        return OverlayView::create(Rect{0.0, 0.0, kWidth, height});
    }

    // Sections with headers 40/100 (and content) and 50, on screen.
    void build(std::uint64_t headerStyle = FenwoAccordionSectionStyle::HeaderStyleArrowRight)
    {
        auto style = std::make_shared<FenwoAccordionSectionStyle>();
        style->headerStyle = headerStyle;
        // Content, 30 high, for the first section, which also takes a white-to-black gradient and
        // two header views, 40 and 100 high.
        content = OverlayView::create(Rect{0.0, 0.0, kWidth, 30.0});
        accordion = FenwoAccordionView::create(
            {FenwoAccordionSection("first", content, OverlayGradientView::create(Color::white(), Color::black()),
                                   {header(40), header(100)}),
             FenwoAccordionSection("second", nullptr, nullptr, {header(50)})},
            style);
        // Zero height at first; running due jobs lets the accordion lay out its stack before its
        // content height is read.
        accordion->setFrame(Rect{0.0, 0.0, kWidth, 0.0});
        OverlayWindow::getSharedInstance().getRootView()->addSubview(accordion);
        runDueJobs();
        // The holder gives the accordion the height of its stack.
        stacked = accordion->getScrollContentSize().height;
        // With the first section closed the stack is 40 + 50 = 90, as the first test checks.
        accordion->setFrame(Rect{0.0, 0.0, kWidth, stacked});
    }
    // Section views in the order they were given: 0 is the first section, 1 the second.
    FenwoAccordionSectionView& section(std::size_t index) const { return *accordion->getSectionViews()[index]; }
    void tapHeader(std::size_t index)
    {
        const Rect frame = section(index).getFrame();
        // The header's middle in UI y is turned into GL for tapAt, then the clock runs just past
        // the resize.
        tapAt(director().convertToGL(Point{kWidth / 2.0, frame.origin.y + section(index).headerHeight() / 2.0}));
        step(FenwoAccordionView::ResizeSeconds + 0.05);
    }

    std::shared_ptr<SceneNode> scene;
    std::shared_ptr<OverlayView> content;
    std::shared_ptr<FenwoAccordionView> accordion;
    double stacked = 0.0;
};

TEST_F(AccordionTest, HeadersOpenAndCloseTheStack)
{
    build();
    // 90 is the first header (40) plus the second section's only header (50), the first section's
    // other views hidden while closed.
    EXPECT_EQ(stacked, 90.0);
    EXPECT_EQ(section(1).getFrame().origin.y, 40.0);
    EXPECT_FALSE(section(0).getArrowIcon()->isPointingUp());
    EXPECT_EQ(section(1).getArrowIcon(), nullptr);
    EXPECT_FALSE(accordion->isScrollEnabled());
    // The accordion's corner radius is the class's own constant.
    EXPECT_EQ(accordion->getCornerRadius(), FenwoAccordionView::CornerRadius);

    std::vector<double> heightsSeen;
    // The frame observer records each height the accordion is given, to show which taps animate a
    // resize.
    accordion->addFrameObserver([&](OverlayView& view) { heightsSeen.push_back(view.getFrame().size.height); });
    // Flashes of the scroll indicator before any tap; each resize adds one.
    const int flashes = accordion->getIndicatorFlashCount();
    struct Case {
        const char* name;
        std::size_t tapped;
        double height;
        bool arrowUp;
        double contentAlpha;
    };
    const Case cases[] = {
        {"open the first", 0, 150.0, true, 1.0},
        {"close it again", 0, 90.0, false, 0.0},
        {"a one-view section stays", 1, 90.0, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tapHeader(c.tapped);
        EXPECT_EQ(accordion->getFrame().size.height, c.height);
        EXPECT_NEAR(accordion->getPresentation().frame.size.height, c.height, 1e-9);
        EXPECT_EQ(accordion->getScrollContentSize().height, c.height);
        EXPECT_EQ(section(0).getArrowIcon()->isPointingUp(), c.arrowUp);
        EXPECT_EQ(section(0).isExpanded(), c.arrowUp);
        // The 50-high second section always ends at the bottom, so its top is the total height
        // less 50.
        EXPECT_EQ(section(1).getFrame().origin.y, c.height - 50.0);
        // The fade runs after the resize, so content is fully shown when open and fully hidden
        // when closed.
        step(FenwoAccordionSectionView::FadeSeconds);
        EXPECT_NEAR(content->getPresentation().alpha, c.contentAlpha, 1e-9);
        // The gradient is kept as tall as its section, open or closed.
        EXPECT_NEAR(section(0).getGradient()->getFrame().size.height, section(0).getHeight(), 1e-9);
    }
    // The one-view section's tap changes nothing, so nothing is animated.
    EXPECT_EQ(heightsSeen, (std::vector<double>{150.0, 90.0}));
    // Two flashes: one for each tap that changed the height.
    EXPECT_EQ(accordion->getIndicatorFlashCount(), flashes + 2);
    // The sticky headers stay at the top of their sections, nearly opaque.
    EXPECT_EQ(section(0).getHeader()->getFrame().origin.y, 0.0);
    // The second header stays at the sticky alpha.
    EXPECT_EQ(section(1).getHeader()->getAlpha(), FenwoAccordionView::StickyHeaderAlpha);
}

TEST_F(AccordionTest, TheResizeTakesAFewFramesAndTheContentFollowsItsHeader)
{
    build();
    // Y 20 is the middle of the first header, 40 high.
    tapAt(director().convertToGL(Point{kWidth / 2.0, 20.0}));
    // Halfway through the resize, the shown height lies strictly between nothing and the open 150.
    step(FenwoAccordionView::ResizeSeconds / 2.0);
    const double halfway = accordion->getPresentation().frame.size.height;
    EXPECT_GT(halfway, 0.0);
    EXPECT_LT(halfway, 150.0);
    step(FenwoAccordionView::ResizeSeconds);
    // When open, the content sits at y 100, below the header, and is stretched to the accordion's
    // width.
    EXPECT_EQ(content->getFrame().origin.y, 100.0);
    EXPECT_EQ(content->getFrame().size.width, kWidth);
    // Content that grows while open makes the section as tall as header and content.
    content->setFrame(Rect{0.0, 100.0, kWidth, 80.0});
    EXPECT_EQ(section(0).getHeight(), 180.0);
    step(FenwoAccordionView::ResizeSeconds);
    // 230 is the grown first section (180) plus the second section (50).
    EXPECT_EQ(accordion->getFrame().size.height, 230.0);
}

TEST_F(AccordionTest, DividersAndArrowPlaces)
{
    struct Case {
        std::uint64_t style;
        Point arrow;
    };
    // Arrow origins in a 40-high header: right and left 8 in from their edges and centred on 20,
    // bottom 5 + 8 up from the header's foot.
    const Case cases[] = {
        {FenwoAccordionSectionStyle::HeaderStyleArrowRight, Point{kWidth - 8.0, 20.0 - 2.5}},
        {FenwoAccordionSectionStyle::HeaderStyleArrowLeft, Point{8.0, 20.0 - 2.5}},
        {FenwoAccordionSectionStyle::HeaderStyleArrowBottom, Point{kWidth / 2.0, 40.0 - 5.0 - 8.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        build(c.style);
        EXPECT_EQ(section(0).getArrowIcon()->getFrame().origin, c.arrow);
        // The divider is half a point thick at content scale 2, a whole point otherwise.
        const double thickness = director().getContentScaleFactor() == 2.0 ? 0.5 : 1.0;
        // The first header has no divider; the second's spans the accordion.
        EXPECT_EQ(section(0).getHeader()->getSubviews().size(), 2u);
        const auto& headerViews = section(1).getHeader()->getSubviews();
        ASSERT_EQ(headerViews.size(), 2u);
        // The second header's divider is its second subview and spans the whole width.
        EXPECT_EQ(headerViews[1]->getFrame().size, (Size{kWidth, thickness}));
        EXPECT_EQ(headerViews[1]->getPresentation().frame.size, (Size{kWidth, thickness}));
        EXPECT_EQ(headerViews[1]->getChildrenCount(), 1u);
        EXPECT_TRUE(headerViews[1]->isVisible());
        EXPECT_NEAR(headerViews[1]->getDisplayedOpacity(), 0.95, 1e-9);
        // The divider's top, in UI coordinates, lies at y 40, where the second section starts.
        const Point top = director().convertToUI(headerViews[1]->convertToWorldSpace(Point{0, thickness}));
        EXPECT_EQ(top, (Point{0, 40}));
        EXPECT_EQ(headerViews[1]->getBackgroundColor(), FenwoAccordionSectionStyle{}.dividerColor);
        // Removed so the next case builds a fresh accordion on an empty window.
        accordion->removeFromSuperview();
    }
    auto style = std::make_shared<FenwoAccordionSectionStyle>();
    style->arrowVisible = false;
    // The arrow is made even when it is not to be shown, only hidden.
    auto hidden = FenwoAccordionSectionView::create("x", nullptr, style, nullptr, {header(40), header(100)});
    ASSERT_NE(hidden->getArrowIcon(), nullptr);
    EXPECT_TRUE(hidden->getArrowIcon()->isHidden());
    // With no arrow colour set, the style's arrow colour is its divider colour.
    EXPECT_EQ(style->getArrowColor(), style->dividerColor);
}

} // namespace
} // namespace quorvane
