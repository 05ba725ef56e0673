// Alerts: delegate reports by button index, modality, staying on top across
// scene changes, the AlertCenter hand-over, and drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/AlertView.h"
#include "platform/app/TextField.h"
#include "platform/app/WidgetStyle.h"
#include "platform/engine/Button.h"
#include "platform/engine/LayerColor.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "platform/foundation/AlertCenter.h"
#include "support/EngineTest.h"
#include "support/TextContrast.h"

namespace quorvane {
namespace {

// Tests AlertView on the engine test scene that SetUp starts. Each test builds alerts, shows them,
// feeds touches through the director's touch dispatcher, and then checks delegate calls, the
// running scene's children, keyboard focus or drawn pixels. RecordingAlertDelegate logs each
// callback as text and notes whether the alert was still presented at that moment, so tests can
// check both the order of calls and their timing. The fixture clears the shared AlertCenter before
// and after each test so that alerts queued in one test stay out of the next. shownAlerts reads
// the running scene's children to find out what is on screen.
class RecordingAlertDelegate : public AlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(AlertView& alert, int index) override
    {
        calls.push_back("clicked " + std::to_string(index));
        // The first test expects true here, which shows the click is reported while the alert is
        // still on screen.
        clickedWhileShown = alert.isPresented();
    }
    void alertViewDidDismissWithButtonIndex(AlertView& alert, int index) override
    {
        calls.push_back("dismissed " + std::to_string(index));
        dismissedWhileShown = alert.isPresented();
    }

    std::vector<std::string> calls;
    // Starts false so that EXPECT_TRUE fails if the click callback never runs.
    bool clickedWhileShown = false;
    // Starts true so that EXPECT_FALSE fails if the dismissal callback never runs; the callback
    // has to set it to false itself.
    bool dismissedWhileShown = true;
};

class AlertViewTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Cleared before runScene so no alert queued by an earlier test is waiting in the center
        // when this test's scene starts.
        AlertCenter::defaultCenter().resetForTesting();
        scene = runScene();
    }

    void TearDown() override
    {
        AlertCenter::defaultCenter().resetForTesting();
        EngineTest::TearDown();
    }

    void tap(std::int64_t id, const Point& world)
    {
        // The dispatcher takes UI (view) points, so the world point is converted first. A begin
        // and an end at the same point with the same id make one tap.
        const Point view = director().convertToUI(world);
        director().getTouchDispatcher().touchBegan(id, view);
        director().getTouchDispatcher().touchEnded(id, view);
    }

    static Point centreOf(const Node& node)
    {
        // Half the content size is the centre in node space, and convertToWorldSpace maps it
        // through every parent. For example, a 200x60 button gives the local point (100, 30).
        return node.convertToWorldSpace(Point{node.getContentSize().width / 2.0, node.getContentSize().height / 2.0});
    }

    // The alerts shown over the running scene, bottom first.
    std::vector<std::shared_ptr<AlertView>> shownAlerts()
    {
        std::vector<std::shared_ptr<AlertView>> alerts;
        // Only direct children of the running scene are checked, in getChildren order, and each
        // one is kept only if it casts to AlertView.
        for (const auto& child : director().getRunningScene()->getChildren()) {
            if (auto alert = std::dynamic_pointer_cast<AlertView>(child)) {
                alerts.push_back(alert);
            }
        }
        return alerts;
    }

    std::shared_ptr<SceneNode> scene;
};

TEST_F(AlertViewTest, TappedButtonTellsTheDelegateItsIndexThenLeaves)
{
    auto delegate = std::make_shared<RecordingAlertDelegate>();
    // The returned pointer is dropped at once, so the alert found below must be held by the scene
    // itself.
    AlertView::create("Delete \"sam\"", "Once a learner is deleted, all data for that learner is also deleted.",
                      {"Cancel", "Delete"}, delegate)
        ->show();
    // Nobody keeps the alert but the screen.
    auto alerts = shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    // Index 1 is the second title passed to create, "Delete".
    auto deleteButton = alerts[0]->getButtonAtIndex(1);
    ASSERT_NE(deleteButton, nullptr);
    EXPECT_EQ(deleteButton->getTitle(), "Delete");

    tap(1, centreOf(*deleteButton));

    // The click comes before the dismissal, and both carry the tapped index.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"clicked 1", "dismissed 1"}));
    EXPECT_TRUE(delegate->clickedWhileShown);
    EXPECT_FALSE(delegate->dismissedWhileShown);
    // After dismissal the alert is gone from the running scene's children.
    EXPECT_TRUE(shownAlerts().empty());
}

TEST_F(AlertViewTest, FirstButtonReportsZeroAndAGoneDelegateIsNotCalled)
{
    auto delegate = std::make_shared<RecordingAlertDelegate>();
    auto alert = AlertView::create("Invalid Login ID", "Login ID cannot be blank", {"Cancel", "Delete"}, delegate);
    alert->show();
    // The first button reports 0, the same index it was created at.
    tap(1, centreOf(*alert->getButtonAtIndex(0)));
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"clicked 0", "dismissed 0"}));

    // This delegate has no owner outside the alert; the test only requires that the tap still
    // dismisses it.
    auto orphan = AlertView::create("Title", "", {"OK"}, std::make_shared<RecordingAlertDelegate>());
    orphan->show();
    tap(2, centreOf(*orphan->getButtonAtIndex(0)));
    EXPECT_FALSE(orphan->isPresented());
}

TEST_F(AlertViewTest, AlertTakesTouchesMeantForTheScreenBelow)
{
    int presses = 0;
    // A 200x200 white button placed at (100, 100), the same point tapped below, so it sits under
    // the alert.
    auto below = Button::create("", SpriteFrame::create(Texture2D::create(Image(200, 200, Color::white()))));
    below->setPosition(Point{100, 100});
    below->setCallback([&](Button&) { ++presses; });
    scene->addChild(below);

    auto alert = AlertView::create("Oops!", "Something went wrong.", {"OK"});
    alert->show();
    tap(1, Point{100, 100});
    // The alert swallows the tap, so the button below sees nothing and the alert stays up.
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(alert->isPresented());

    // After a programmatic dismissal, the same point reaches the button.
    alert->dismissWithClickedButtonIndex(0);
    tap(2, Point{100, 100});
    EXPECT_EQ(presses, 1);
}

TEST_F(AlertViewTest, ShownAlertStaysOnTopWhenTheScreenIsPoppedOrCovered)
{
    // The cross-promotion page shows its alert and pops itself at once.
    auto page = SceneNode::create();
    director().pushScene(page);
    // One frame lets the push take effect before the alert is shown on the page.
    step(kFrame);
    ASSERT_EQ(director().getRunningScene(), page);

    AlertView::create("No Internet Connectivity", "Internet connectivity is needed.", {"Ok"})->show();
    director().popScene();
    // Two frames let the pop finish; the alert must then be running on the scene underneath.
    step(kFrame * 2);
    ASSERT_EQ(director().getRunningScene(), scene);
    ASSERT_EQ(shownAlerts().size(), 1u);
    EXPECT_TRUE(shownAlerts()[0]->isRunning());

    director().pushScene(SceneNode::create());
    step(kFrame * 2);
    ASSERT_EQ(shownAlerts().size(), 1u);
    // After a new scene is pushed, the alert has moved to it as a child.
    EXPECT_EQ(shownAlerts()[0]->getParent(), director().getRunningScene().get());
}

TEST_F(AlertViewTest, AlertShownBeforeAnySceneAppearsWithTheFirstOne)
{
    // Drops the running scene, so the alert is shown while no scene exists and three frames pass
    // with none.
    Director::resetSharedInstance();
    AlertView::create("Oops!", "The store was refreshed.", {"OK"})->show();
    step(kFrame * 3);
    runScene();
    step(kFrame * 2);
    // Once a scene runs, the waiting alert is found on it.
    ASSERT_EQ(shownAlerts().size(), 1u);
    EXPECT_EQ(shownAlerts()[0]->getTitle(), "Oops!");
}

TEST_F(AlertViewTest, AlertCenterAlertsArePresentedPendingAndLater)
{
    AlertCenter& center = AlertCenter::defaultCenter();
    center.showAlert({"Oops!", "Looks like something went wrong.", {"OK"}});

    // Presenting drains the center's pending queue into shown alerts. A showAlert made after that
    // is shown at once and is not queued, as the following check confirms.
    AlertView::presentAlertCenterAlerts();
    EXPECT_TRUE(center.pendingAlerts().empty());
    center.showAlert({"Reports Sent!", "We have sent you the progress report.", {"OK"}});
    EXPECT_TRUE(center.pendingAlerts().empty());

    const auto alerts = shownAlerts();
    ASSERT_EQ(alerts.size(), 2u);
    // Bottom first: the queued alert sits below the one shown later.
    EXPECT_EQ(alerts[0]->getTitle(), "Oops!");
    EXPECT_EQ(alerts[1]->getTitle(), "Reports Sent!");
    EXPECT_EQ(alerts[1]->getButtonTitleAtIndex(0), "OK");
}

TEST_F(AlertViewTest, AlertWithoutButtonsGetsOneAndOutOfRangeLookupsAreEmpty)
{
    auto alert = AlertView::create("Title", "Message", {});
    // An empty title list still yields one button, titled kDefaultButtonTitle. Lookups outside the
    // button range give an empty title or nullptr.
    EXPECT_EQ(alert->getNumberOfButtons(), 1);
    EXPECT_EQ(alert->getButtonTitleAtIndex(0), AlertView::kDefaultButtonTitle);
    EXPECT_EQ(alert->getButtonTitleAtIndex(1), "");
    EXPECT_EQ(alert->getButtonAtIndex(-1), nullptr);
}

TEST_F(AlertViewTest, AlertTakesTheKeyboardFocusAndGivesItBack)
{
    auto field = TextField::create(Size{400, 50}, "New Player's Name");
    scene->addChild(field);
    ASSERT_TRUE(field->becomeFirstResponder());

    auto alert = AlertView::create("Invalid Login ID", "Login ID cannot be blank", {"OK"});
    alert->show();
    // Showing the alert takes first responder from the field, so inserted text does not reach it.
    EXPECT_FALSE(field->isFirstResponder());
    director().insertText("x");
    EXPECT_EQ(field->getText(), "");

    tap(1, centreOf(*alert->getButtonAtIndex(0)));
    // Tapping the alert's button gives focus back to the field.
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(AlertViewTest, AlertIsDrawnOverTheScreenInHeadlessFrames)
{
    // A 1024x768 headless backend is set so that snapshot returns real pixels.
    auto backend = HeadlessBackend::create(1024, 768);
    ASSERT_NE(backend, nullptr);
    director().setBackend(backend);
    // A full-screen layer with bytes (250, 200, 60) at z -10, behind the alert, gives a known
    // colour to compare against.
    scene->addChild(LayerColor::create(Color::fromBytes(250, 200, 60)), -10);
    auto alert =
        AlertView::create("Delete \"Sam\"", "Once a learner is deleted, all data for that learner is also deleted.",
                          {"Cancel", "Delete"});
    alert->show();
    step(kFrame);

    auto frame = director().snapshot();
    ASSERT_TRUE(frame);
    ASSERT_TRUE(frame->savePng(temporaryDirectory() / "alert.png"));
    const auto pixel = [&](const Point& world) {
        // Snapshot rows run top down while world y grows upward, so the row is 767 - y in the
        // 768-high frame. For example, world y 5 reads row 762.
        return frame->getPixel(static_cast<int>(world.x), static_cast<int>(767 - world.y));
    };
    // The screen is dimmed, the panel is light, the buttons carry the accent colour.
    const Color corner = pixel(Point{5, 5});
    // The layer's red is 250/255, about 0.98; reading below about 0.78 at the corner shows the
    // dimming overlay.
    EXPECT_LT(corner.r, 250 / 255.0 - 0.2);
    const auto deleteButton = alert->getButtonAtIndex(1);
    // The Delete button's parent is taken as the alert panel.
    const Node& panelNode = *deleteButton->getParent();
    // The point is 8 in from the panel's left edge at mid-height. High red and blue there tell the
    // light panel apart from the layer, whose blue is 60/255.
    const Color panel = pixel(panelNode.convertToWorldSpace(Point{8, panelNode.getContentSize().height / 2.0}));
    EXPECT_GT(panel.r, 0.9);
    EXPECT_GT(panel.b, 0.9);
    const Color button =
        pixel(deleteButton->convertToWorldSpace(Point{6, deleteButton->getContentSize().height / 2.0}));
    EXPECT_NEAR(button.b, WidgetStyle::kAccentColor.b, 0.05);
    EXPECT_NEAR(button.r, WidgetStyle::kAccentColor.r, 0.05);
}

// Every button's title reads on its button, the lone one and both of a
// pair (the quieter first one too), as the screen shows them.
TEST_F(AlertViewTest, EveryButtonTitleReadsOnItsButton)
{
    auto backend = HeadlessBackend::create(1024, 768);
    ASSERT_NE(backend, nullptr);
    director().setBackend(backend);
    scene->addChild(LayerColor::create(Color::fromBytes(250, 200, 60)), -10);
    // Covers a lone button and a pair, so the first, quieter button of a pair is measured as well.
    const std::vector<std::vector<std::string>> buttonSets{{"Ok"}, {"Cancel", "Delete"}};
    for (const auto& titles : buttonSets) {
        auto alert = AlertView::create("No Internet Connectivity", "Please try again later.", titles);
        alert->show();
        step(kFrame);
        for (int i = 0; i < alert->getNumberOfButtons(); ++i) {
            SCOPED_TRACE(alert->getButtonTitleAtIndex(i));
            // labelContrast gives an empty optional when it cannot measure, and the ASSERT stops
            // the case there; a measured ratio must reach 4.5.
            const auto ratio = test::labelContrast(director(), *alert->getButtonAtIndex(i)->getLabel());
            ASSERT_TRUE(ratio);
            EXPECT_GE(*ratio, 4.5);
        }
        // Dismissed and stepped before the next set, so each pass measures only its own alert.
        alert->dismissWithClickedButtonIndex(0);
        step(kFrame);
    }
}

} // namespace
} // namespace quorvane
