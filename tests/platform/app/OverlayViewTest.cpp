// Overlay views over the running scene: frames from the top-left corner,
// run-loop animations, touches through hosts, scrolling.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/app/OverlayAnimation.h"
#include "platform/app/OverlayButton.h"
#include "platform/app/OverlayControlHost.h"
#include "platform/app/OverlayImageView.h"
#include "platform/app/OverlayLinkLabel.h"
#include "platform/app/OverlayScrollView.h"
#include "platform/app/OverlayWindow.h"
#include "platform/app/SegmentedControl.h"
#include "platform/app/SwitchControl.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

// Tests overlay views in the shared OverlayWindow, which the tests expect to sit in the running
// scene. Frames count from the top left of the superview's bounds while world y grows upward, so
// drawnTopLeft converts the view's top edge to world and then UI points for comparison with
// frames. The fixture resets OverlayAnimation and the shared window around each test so that
// animations and views do not carry over. dragInView sends touches in view points and adds two
// moves for any real drag. Animation tests move time with advance and compare presentation values
// against model values.
class OverlayViewTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        OverlayAnimation::resetForTesting();
        OverlayWindow::resetSharedInstanceForTesting();
        scene = runScene();
        root = OverlayWindow::getSharedInstance().getRootView();
    }
    void TearDown() override
    {
        OverlayAnimation::resetForTesting();
        OverlayWindow::resetSharedInstanceForTesting();
        EngineTest::TearDown();
    }

    // A tap at a view point (origin top left).
    void tapAtView(const Point& viewPoint) { dragInView(viewPoint, viewPoint); }
    void dragInView(const Point& from, const Point& to)
    {
        auto& touches = director().getTouchDispatcher();
        touches.touchBegan(++touchId, from);
        // A tap sends no moves. A drag moves to the midpoint and then the end, so the motion
        // arrives in two steps.
        if (!(from == to)) {
            touches.touchMoved(touchId, Point{(from.x + to.x) / 2, (from.y + to.y) / 2});
            touches.touchMoved(touchId, to);
        }
        touches.touchEnded(touchId, to);
    }
    // Where the view's top-left corner is drawn, in view points.
    Point drawnTopLeft(const OverlayView& view)
    {
        // The node origin is at the bottom left, so the top edge in node space is y = height.
        const Point world = view.convertToWorldSpace(Point{0, view.getContentSize().height});
        return director().convertToUI(world);
    }

    std::shared_ptr<SceneNode> scene;
    std::shared_ptr<OverlayView> root;
    std::int64_t touchId = 0;
};

TEST_F(OverlayViewTest, FramesFromTheTopLeftOfTheSuperviewsBounds)
{
    EXPECT_EQ(OverlayWindow::getSharedInstance().getParent(), scene.get());
    EXPECT_EQ(OverlayWindow::getSharedInstance().getZOrder(), OverlayWindow::kZOrder);
    auto outer = OverlayView::create(Rect{100, 50, 400, 300});
    auto inner = OverlayView::create(Rect{20, 30, 100, 40});
    inner->setTag(7);
    outer->addSubview(inner);
    root->addSubview(outer);
    EXPECT_EQ(drawnTopLeft(*outer), (Point{100, 50}));
    // The inner frame (20, 30) is added to the outer origin (100, 50), giving (120, 80).
    EXPECT_EQ(drawnTopLeft(*inner), (Point{120, 80}));
    // A taller superview keeps the subview at the same distance from its top.
    outer->setFrame(Rect{100, 50, 400, 500});
    EXPECT_EQ(drawnTopLeft(*inner), (Point{120, 80}));
    // A bounds origin of y 10 shifts the content up by 10, so the inner view is drawn at y 70.
    outer->setBoundsOrigin(Point{0, 10});
    EXPECT_EQ(drawnTopLeft(*inner), (Point{120, 70}));
    EXPECT_EQ(root->viewWithTag(7), inner.get());
    EXPECT_EQ(root->viewWithTag(8), nullptr);
    // With no target the rect is in window points, matching the drawn spot. In outer's own bounds
    // it keeps the frame origin (20, 30).
    EXPECT_EQ(inner->convertRect(Rect{0, 0, 10, 10}, nullptr).origin, (Point{120, 70}));
    EXPECT_EQ(inner->convertRect(Rect{0, 0, 10, 10}, outer.get()).origin, (Point{20, 30}));

    int frames = 0;
    const auto token = outer->addFrameObserver([&](OverlayView&) { ++frames; });
    outer->setFrame(Rect{0, 0, 10, 10});
    outer->removeFrameObserver(token);
    outer->setFrame(Rect{0, 0, 20, 10});
    // Only the setFrame made while the observer was registered is counted.
    EXPECT_EQ(frames, 1);
    inner->removeFromSuperview();
    EXPECT_TRUE(outer->getSubviews().empty());
    // Removal clears both the superview's list and the engine parent.
    EXPECT_EQ(inner->getParent(), nullptr);
}

TEST_F(OverlayViewTest, AnimationsReachHalfwayAtHalfTimeCompleteOnceAndRunWhilePaused)
{
    struct Case {
        const char* name;
        bool paused;
        OverlayAnimation::Curve curve;
    };
    for (const Case& c : {Case{"running", false, OverlayAnimation::Curve::Linear},
                          Case{"paused", true, OverlayAnimation::Curve::Linear},
                          Case{"spring", false, OverlayAnimation::Curve::Spring}}) {
        SCOPED_TRACE(c.name);
        auto view = OverlayView::create(Rect{0, 0, 100, 100});
        root->addSubview(view);
        view->setAlpha(0.0);
        if (c.paused) {
            // The director is paused in one case; the expectations are the same, so animations
            // still advance while paused.
            director().pause();
        }
        std::vector<bool> completions;
        // A 1.0 s animation with a 0.5 s delay. At 1.0 s it is halfway, and it ends at 1.5 s.
        OverlayAnimation::animate(
            1.0, 0.5, c.curve,
            [&] {
                view->setAlpha(1.0);
                view->setFrame(Rect{100, 0, 200, 100});
                view->setTransformScale(2.0);
            },
            [&](bool finished) { completions.push_back(finished); });
        // The model holds the new values at once.
        EXPECT_EQ(view->getAlpha(), 1.0);
        EXPECT_EQ(view->getPresentation().alpha, 0.0);
        advance(0.5);
        // Still inside the delay, so nothing has moved yet.
        EXPECT_NEAR(view->getPresentation().alpha, 0.0, 1e-9);
        advance(0.5);
        if (c.curve == OverlayAnimation::Curve::Linear) {
            // Halfway on the linear curve: alpha 0 to 1 gives 0.5, x 0 to 100 gives 50, width 100
            // to 200 gives 150, and scale gives 1.5. Opacity follows the presented alpha.
            EXPECT_NEAR(view->getPresentation().alpha, 0.5, 0.04);
            EXPECT_NEAR(view->getPresentation().frame.origin.x, 50.0, 4.0);
            EXPECT_NEAR(view->getPresentation().frame.size.width, 150.0, 4.0);
            EXPECT_NEAR(view->getPresentation().scale, 1.5, 0.04);
            EXPECT_NEAR(view->getOpacity(), 0.5, 0.04);
        } else {
            // The spring overshoots on its way.
            EXPECT_GT(OverlayAnimation::progress(c.curve, 0.25), 1.0);
        }
        EXPECT_TRUE(completions.empty());
        advance(0.6);
        // At 1.6 s the animation is over, the presentation equals the model, and completion ran
        // once with true.
        EXPECT_EQ(view->getPresentation(), view->getModel());
        EXPECT_EQ(completions, std::vector<bool>{true});
        advance(1.0);
        EXPECT_EQ(completions.size(), 1u);
        // More time brings no second completion, and no animation remains running.
        EXPECT_EQ(OverlayAnimation::getRunningCount(), 0u);
        // Resumed and removed so the next case starts unpaused with a clean root.
        director().resume();
        view->removeFromSuperview();
    }
}

TEST_F(OverlayViewTest, ASetOutsideTheBlockStopsTheAnimationAndItCompletesUnfinished)
{
    auto view = OverlayView::create(Rect{0, 0, 100, 100});
    root->addSubview(view);
    std::vector<bool> completions;
    OverlayAnimation::animate(
        1.0, [&] { view->setAlpha(0.0); }, [&](bool finished) { completions.push_back(finished); });
    advance(0.3);
    // Setting alpha outside the block at 0.3 s makes the presentation jump to 0.8 and stops the
    // animation; the completion then reports false.
    view->setAlpha(0.8);
    EXPECT_EQ(view->getPresentation().alpha, 0.8);
    advance(2.0);
    EXPECT_EQ(view->getPresentation().alpha, 0.8);
    EXPECT_EQ(completions, std::vector<bool>{false});
}

TEST_F(OverlayViewTest, HostedControlsTakeTouchesOnlyThroughTheirViews)
{
    auto panel = OverlayView::create(Rect{100, 100, 600, 200});
    root->addSubview(panel);
    auto control = SegmentedControl::create({"A", "B", "C"}, Size{10, 10});
    auto host = OverlayControlHost::create(control, Rect{0, 0, 300, 60});
    panel->addSubview(host);
    // The host resizes the 10x10 control to its own 300x60 frame.
    EXPECT_EQ(control->getContentSize(), (Size{300, 60}));
    std::vector<int> chosen;
    control->setValueChangedHandler([&](SegmentedControl& c) { chosen.push_back(c.getSelectedSegmentIndex()); });
    auto switchControl = SwitchControl::create(false);
    panel->addSubview(OverlayControlHost::create(switchControl, Rect{400, 0, 51, 31}));

    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool reaches;
    };
    const Case cases[] = {
        {"plain", [] {}, true},
        {"panel interaction off", [&] { panel->setUserInteractionEnabled(false); }, false},
        {"panel hidden", [&] { panel->setHidden(true); }, false},
        {"panel transparent", [&] { panel->setAlpha(0.0); }, false},
        {"covered by a view",
         [&] {
             panel->addSubview(OverlayView::create(Rect{0, 0, 600, 200}));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chosen.clear();
        control->setSelectedSegmentIndex(0);
        switchControl->setOn(false);
        c.prepare();
        // The panel sits at (100, 100), so this point is panel-local (250, 30). With three
        // 100-wide segments across 300, that is segment 2.
        tapAtView(Point{100 + 250, 130});
        // Panel-local (425, 15), inside the switch host at x 400 to 451 and y 0 to 31.
        tapAtView(Point{100 + 425, 115});
        EXPECT_EQ(chosen, c.reaches ? std::vector<int>{2} : std::vector<int>{});
        EXPECT_EQ(switchControl->isOn(), c.reaches);
        panel->setUserInteractionEnabled(true);
        panel->setHidden(false);
        panel->setAlpha(1.0);
        // Only the two hosts are kept; the covering view added by the last case is removed.
        while (panel->getSubviews().size() > 2) {
            panel->getSubviews().back()->removeFromSuperview();
        }
    }
    // Outside every view the touch reaches the scene.
    tapAtView(Point{900, 700});
    // The touch outside every view still ends, leaving no active touches in the dispatcher.
    EXPECT_EQ(director().getTouchDispatcher().getActiveTouchCount(), 0u);
}

TEST_F(OverlayViewTest, ButtonsLinksAndImages)
{
    int taps = 0;
    auto button = OverlayButton::create(Rect{10, 10, 100, 50});
    button->setAction([&](OverlayButton&) { ++taps; });
    root->addSubview(button);
    // Inside the button, which spans x 10 to 110 and y 10 to 60.
    tapAtView(Point{50, 30});
    // Sliding off before lifting the finger is no tap.
    dragInView(Point{50, 30}, Point{500, 500});
    EXPECT_EQ(taps, 1);

    int links = 0;
    auto link = OverlayLinkLabel::create(Rect{10, 100, 300, 40}, "Privacy", [&](OverlayLinkLabel&) { ++links; });
    root->addSubview(link);
    // Inside the link, which spans x 10 to 310 and y 100 to 140.
    tapAtView(Point{60, 120});
    EXPECT_EQ(links, 1);

    auto image = OverlayImageView::create("missing.png", Rect{0, 0, 100, 80});
    image->setContentMode(OverlayImageView::ContentMode::Top);
    // An image view, here made from a missing file, does not take touches.
    EXPECT_FALSE(image->isUserInteractionEnabled());
}

TEST_F(OverlayViewTest, ScrollViewDragsWheelsAndTakesOverDragsFromItsContent)
{
    auto scroll = OverlayScrollView::create(Rect{0, 0, 300, 200});
    scroll->setScrollContentSize(Size{300, 500});
    root->addSubview(scroll);
    int taps = 0;
    auto button = OverlayButton::create(Rect{0, 0, 300, 100});
    button->setAction([&](OverlayButton&) { ++taps; });
    scroll->addSubview(button);

    dragInView(Point{150, 150}, Point{150, 100});
    // A 50-point upward drag raises the vertical offset by 50.
    EXPECT_EQ(scroll->getContentOffset().y, 50.0);
    // Beyond the content it stops at the end.
    dragInView(Point{150, 190}, Point{150, -200});
    // The largest offset is content height minus frame height, 500 - 200 = 300, so the 390-point
    // drag stops there.
    EXPECT_EQ(scroll->getContentOffset().y, 300.0);
    scroll->setContentOffset(Point{0, 0});
    // A drag beginning on the button scrolls and does not tap it.
    dragInView(Point{150, 50}, Point{150, 20});
    // The drag starts on the button at y 50, scrolls 30, and does not tap.
    EXPECT_EQ(scroll->getContentOffset().y, 30.0);
    EXPECT_EQ(taps, 0);
    director().getTouchDispatcher().scrollWheel(Point{150, 150}, -1.0);
    // A wheel delta of -1 adds one kWheelStep to the offset.
    EXPECT_EQ(scroll->getContentOffset().y, 30.0 + OverlayScrollView::kWheelStep);
    scroll->setScrollEnabled(false);
    dragInView(Point{150, 150}, Point{150, 100});
    director().getTouchDispatcher().scrollWheel(Point{150, 150}, -1.0);
    // With scrolling off, both the drag and the wheel leave the offset as it was.
    EXPECT_EQ(scroll->getContentOffset().y, 30.0 + OverlayScrollView::kWheelStep);

    scroll->flashScrollIndicators();
    EXPECT_TRUE(scroll->isIndicatorShown());
    advance(OverlayScrollView::kIndicatorSeconds + 0.1);
    EXPECT_FALSE(scroll->isIndicatorShown());
    // The indicator shows for kIndicatorSeconds and then hides; the flash is counted once.
    EXPECT_EQ(scroll->getIndicatorFlashCount(), 1);
}

TEST_F(OverlayViewTest, APagedScrollViewMovesSidewaysAndSettlesOnWholePages)
{
    auto scroll = OverlayScrollView::create(Rect{0, 0, 300, 200});
    // Content 900 wide in a 300-wide frame makes three pages, at offsets 0, 300 and 600.
    scroll->setScrollContentSize(Size{900, 200});
    scroll->setPagingEnabled(true);
    root->addSubview(scroll);
    std::vector<double> reported;
    scroll->setScrollHandler([&](OverlayScrollView& view) { reported.push_back(view.getContentOffset().x); });

    struct Case {
        const char* what;
        double fromX;
        double toX;
        double expected;
    };
    // Half a page is 150. A 100-point drag stays, a 160-point drag moves on, and a 200-point drag
    // right goes back a page. A drag with no sideways movement changes nothing, and a 2290-point
    // drag stops at 600.
    const std::vector<Case> cases = {
        {"less than half a page stays", 250, 150, 0},
        {"more than half a page moves on", 250, 90, 300},
        {"a vertical drag does nothing", 150, 150, 300},
        {"back by one page", 50, 250, 0},
        {"a long drag stops at the last page", 290, -2000, 600},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        dragInView(Point{entry.fromX, 100}, Point{entry.toX, 40});
        EXPECT_EQ(scroll->getContentOffset().x, entry.expected);
        // Content height equals frame height, so the 60-point vertical part of each drag never
        // moves y.
        EXPECT_EQ(scroll->getContentOffset().y, 0.0);
    }
    EXPECT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), 600.0);
    // The wheel scrolls no paged view.
    director().getTouchDispatcher().scrollWheel(Point{150, 150}, -1.0);
    // The wheel leaves a paged view's offset alone and does not show the indicator.
    EXPECT_EQ(scroll->getContentOffset().x, 600.0);
    EXPECT_FALSE(scroll->isIndicatorShown());
}

} // namespace
} // namespace quorvane
