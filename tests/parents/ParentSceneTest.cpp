// The parents' area's tab strip and its gate, driven by touches on the
// manual clock: where the tabs stand, what a press shows, and how the gate
// keeps the outward tabs once per visit.
#include "parents/ParentScene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ParentsTest.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/CoreDataStore.h"
#include "data/model/Student.h"
#include "data/settings/Session.h"
#include "data/util/DeviceRegionUtil.h"
#include "menus/SelectUserLayer.h"
#include "parents/BaseSkillView.h"
#include "parents/PrintablesLayer.h"
#include "parents/ReportParentView.h"
#include "parents/TabbedPanel.h"
#include "platform/app/AlertView.h"
#include "platform/engine/Button.h"
#include "platform/engine/Label.h"
#include "platform/engine/SceneNode.h"
#include "platform/foundation/DeviceInfo.h"
#include "shell/media/FontUtil.h"
#include "shell/widgets/IconWithText.h"

namespace quorvane {
namespace {

// Point sizes of the tab and back-button pictures that SetUp writes; the layout test computes
// expected positions from them, so they must match the files.
constexpr double kTabWidth = 176.0;
constexpr double kTabHeight = 64.0;
constexpr double kBackSize = 64.0;
// Long enough for the next tick's selection and the 0.01 s page change.
constexpr double kSettle = 0.1;

// Adds the scene's pictures, a Paris time zone and a saved, logged-in learner, Mia with id 1, to
// the parents' fixture; helpers open the scene on a tab, find and press tabs, and answer the
// numeric gate.
class ParentSceneTest : public ParentsTest {
protected:
    void SetUp() override
    {
        ParentsTest::SetUp();
        // The background is written 692 rows high; TheListsScrollWithinThePagesCard relies on
        // those 692 rows to place the card's bottom edge.
        writePng(ParentScene::BackgroundImage, 1024, 692);
        writePng(ParentScene::BackImage, static_cast<int>(kBackSize), static_cast<int>(kBackSize));
        for (const char* tab : {"tab", "tab-selected", "connect", "connect-selected"}) {
            writePng(std::string("Assets/image/quorvane/report/") + tab + ".png", static_cast<int>(kTabWidth),
                     static_cast<int>(kTabHeight));
        }
        // Paris gives the strip with Printables; tests switch to Kolkata to get Subscribe in its
        // place.
        setZone("Europe/Paris");
        // A learner to report on: with nobody logged in the report page alerts over the strip.
        const auto context = CoreDataStore::mainQueueContext();
        auto mia = Student::createManagedObjectInContext(context);
        mia->setEntityId(1);
        mia->setLogin(std::string("mia"));
        mia->setFirstname(std::string("Mia"));
        // An ASSERT in SetUp returns from SetUp on failure, so the session below is begun only for
        // a learner that was saved.
        ASSERT_TRUE(context->save());
        Session::getSharedInstance().beginSessionFor(*mia);
    }

    static void setZone(const char* zone)
    {
        DeviceInfo::Sources sources;
        sources.timeZoneName = zone;
        DeviceInfo::setSources(sources);
        // The caches are reset so the new zone is read on the next query instead of the zone set
        // before.
        util::resetCachesForTesting();
    }

    std::shared_ptr<ParentScene> open(const std::string& tab)
    {
        // The layer is taken to be the scene's first child; the cast returns null if that child is
        // not a ParentScene.
        auto scene = ParentScene::sceneWithSelectedIndex(tab);
        director().runWithScene(scene);
        step(kSettle);
        return std::dynamic_pointer_cast<ParentScene>(scene->getChildren().front());
    }

    static std::shared_ptr<Button> tabButton(const ParentScene& layer, const std::string& text)
    {
        // Tabs are matched by node name, which the layout test shows is the tab's text.
        for (const auto& child : layer.getTabbedPanel()->getChildren()) {
            if (child->getName() == text) {
                return std::dynamic_pointer_cast<Button>(child);
            }
        }
        return nullptr;
    }

    void pressTab(const ParentScene& layer, const std::string& text)
    {
        auto button = tabButton(layer, text);
        ASSERT_NE(button, nullptr) << text;
        // Taps the button's centre, converted from the strip's space to world space.
        tapAt(button->getParent()->convertToWorldSpace(button->getPosition()));
    }

    static std::shared_ptr<Node> content(const ParentScene& layer)
    {
        return layer.getChildByTag(ParentScene::ContentTag);
    }

    // The gate the scene put over itself, if one is up.
    std::shared_ptr<NumericParentalGateScene> gate()
    {
        for (const auto& child : director().getRunningScene()->getChildren()) {
            if (auto found = std::dynamic_pointer_cast<NumericParentalGateScene>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    Point keyPoint(const NumericParentalGateScene& shown, std::int64_t tag) const
    {
        auto key = shown.getChildByTag(tag);
        // Keys are children of the gate, so their positions convert from the gate's space.
        return shown.convertToWorldSpace(key->getPosition());
    }

    // Slides the gate in, then types its code or presses its close button.
    void answerGate(bool right)
    {
        auto shown = gate();
        ASSERT_NE(shown, nullptr);
        // Waits out the slide so the keys stand where they will be tapped.
        step(NumericParentalGateScene::SlideSeconds);
        if (!right) {
            tapAt(keyPoint(*shown, NumericParentalGateScene::CloseButtonTag));
            return;
        }
        // Digits 1 to 9 map to FirstKeyTag to FirstKeyTag + 8 and 0 to its own key; for a code of
        // 3, 0, 7 the taps go to FirstKeyTag + 2, ZeroKeyTag and FirstKeyTag + 6.
        for (int digit : shown->getNumbers()) {
            const std::int64_t tag =
                digit == 0 ? NumericParentalGateScene::ZeroKeyTag : NumericParentalGateScene::FirstKeyTag + (digit - 1);
            tapAt(keyPoint(*shown, tag));
        }
        // The extra 0.05 s takes the clock past SuccessDelaySeconds, so the gate's success has
        // been acted on before the test checks.
        step(NumericParentalGateScene::SuccessDelaySeconds + 0.05);
    }
};

TEST_F(ParentSceneTest, TabsStandInARowStyledBySelectionAndTheSubscribeTabReplacesPrintablesInIndia)
{
    struct Case {
        const char* zone;
        std::vector<std::string> tabs;
    };
    // The two zones give the same strip except for the third tab.
    const std::vector<Case> cases = {{"Europe/Paris", {"Report", "Curriculum", "Printables", "Support"}},
                                     {"Asia/Kolkata", {"Report", "Curriculum", "Subscribe", "Support"}}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.zone);
        setZone(entry.zone);
        auto layer = open(ParentScene::ReportTab);
        const Size view = layer->getWinSize();
        // Tab gaps are measured in units of the window width over TabUnitDivisor:
        // FirstTabMarginUnits units before the first tab, one unit between the others.
        const double unit = view.width / ParentScene::TabUnitDivisor;
        // The strip is the band above the background, which takes BackgroundHeightShare of the
        // window height.
        const double strip = view.height - ParentScene::BackgroundHeightShare * view.height;
        const auto& buttons = layer->getTabbedPanel()->getChildren();
        ASSERT_EQ(buttons.size(), entry.tabs.size());
        // The first gap starts at the back button's right edge, its centre plus half its 64-point
        // width; previousWidth 0 lets the first tab use the same formula as the rest.
        double previousX = view.width / ParentScene::BackButtonXDivisor + kBackSize / 2.0;
        double previousWidth = 0.0;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(entry.tabs[i]);
            auto button = std::dynamic_pointer_cast<Button>(buttons[i]);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getName(), entry.tabs[i]);
            const double margin = i == 0 ? ParentScene::FirstTabMarginUnits * unit : unit;
            // Each centre is the previous centre, plus half the previous width, the margin and
            // half this width; with a unit of 10, the second tab sits 88 + 10 + 88 = 186 points
            // right of the first.
            const double x = previousX + previousWidth / 2.0 + margin + kTabWidth / 2.0;
            EXPECT_NEAR(button->getPosition().x, x, 1e-6);
            // Every tab shares one height: half the strip down from the top, then a further third
            // of the strip.
            EXPECT_NEAR(button->getPosition().y, view.height - strip / 2.0 - strip / 3.0, 1e-6);
            previousX = x;
            previousWidth = kTabWidth;
            const bool selected = i == 0;
            // Only the selected tab is scaled and fully opaque; font sizes are shares of the large
            // font in both states.
            const double large = FontUtil::largeFontSize();
            EXPECT_EQ(button->isSelected(), selected);
            EXPECT_DOUBLE_EQ(button->getScale(), selected ? TabbedPanel::SelectedScale : 1.0);
            EXPECT_DOUBLE_EQ(button->getLabel()->getFontSize(),
                             large * (selected ? TabbedPanel::SelectedFontShare : TabbedPanel::UnselectedFontShare));
            EXPECT_DOUBLE_EQ(button->getLabel()->getOpacity(), selected ? 1.0 : TabbedPanel::UnselectedOpacity);
        }
        // Opening on ReportTab selects index 0 and builds a page.
        EXPECT_EQ(layer->getTabbedPanel()->getSelectedTabIndex(), 0U);
        EXPECT_EQ(layer->getSelectedTab(), ParentScene::ReportTab);
        ASSERT_NE(content(*layer), nullptr);
    }
}

TEST_F(ParentSceneTest, PressingTheTabShownKeepsItsPageAndAnotherTabReplacesIt)
{
    auto layer = open(ParentScene::ReportTab);
    const auto report = content(*layer);
    ASSERT_NE(report, nullptr);
    // Pressing the tab already selected keeps the same page object rather than building a new one.
    pressTab(*layer, ParentScene::ReportTab);
    step(kSettle);
    EXPECT_EQ(content(*layer), report);

    pressTab(*layer, ParentScene::CurriculumTab);
    // The page changes a moment later, not under the finger.
    EXPECT_EQ(content(*layer), report);
    step(kSettle);
    // A different node after the settle shows the page was replaced.
    EXPECT_NE(content(*layer), report);
    EXPECT_EQ(layer->getSelectedTab(), ParentScene::CurriculumTab);
    EXPECT_EQ(layer->getTabbedPanel()->getSelectedTabIndex(), 1U);
}

TEST_F(ParentSceneTest, TheGateIsAskedOncePerVisitAndAClosedGateBringsBackThePageShownBefore)
{
    // Support behind the gate, passed: Printables then opens without one.
    {
        auto layer = open(ParentScene::ReportTab);
        // Support is an outward tab, so a gate comes up and both the layer and its strip stop
        // taking touches while it shows.
        pressTab(*layer, ParentScene::SupportTab);
        ASSERT_NE(gate(), nullptr);
        EXPECT_FALSE(layer->isUserInteractionEnabled());
        EXPECT_FALSE(layer->getTabbedPanel()->isUserInteractionEnabled());
        answerGate(true);
        EXPECT_TRUE(layer->getHasClearedAgeGate());
        EXPECT_EQ(layer->getSelectedTab(), ParentScene::SupportTab);
        EXPECT_FALSE(layer->getTabbedPanel()->isUserInteractionEnabled()) << "the strip waits 0.4 s";
        // The strip comes back only after StripEnableDelaySeconds; kSettle adds the tick that acts
        // on it.
        step(ParentScene::StripEnableDelaySeconds + kSettle);
        EXPECT_TRUE(layer->getTabbedPanel()->isUserInteractionEnabled());
        step(1.0);
        // The gate was cleared on this visit, so this outward tab opens without asking again.
        pressTab(*layer, ParentScene::PrintablesTab);
        EXPECT_EQ(gate(), nullptr);
        EXPECT_EQ(layer->getSelectedTab(), ParentScene::PrintablesTab);
        // Offline, the printables page says so; its alert is closed before the next visit.
        step(kSettle);
        bool alerted = false;
        for (const auto& child : director().getRunningScene()->getChildren()) {
            if (auto alert = std::dynamic_pointer_cast<AlertView>(child)) {
                // Each alert on the running scene is checked and dismissed, so none is left behind
                // for the next block's scene.
                EXPECT_EQ(alert->getTitle(), PrintablesLayer::kOfflineTitle);
                alert->dismissWithClickedButtonIndex(0);
                alerted = true;
            }
        }
        EXPECT_TRUE(alerted);
    }
    // Closed while Curriculum showed: presses wait, then Curriculum is built again.
    {
        // Each call to open is a new visit that starts with the gate uncleared, so Support asks
        // again.
        auto layer = open(ParentScene::CurriculumTab);
        const auto curriculum = content(*layer);
        pressTab(*layer, ParentScene::SupportTab);
        answerGate(false);
        EXPECT_FALSE(layer->getHasClearedAgeGate());
        // This press falls while the strip is still disabled, so it must change nothing.
        pressTab(*layer, ParentScene::ReportTab);
        step(kSettle);
        EXPECT_EQ(content(*layer), curriculum) << "the strip ignores presses until it is on again";
        step(ParentScene::StripEnableDelaySeconds);
        EXPECT_EQ(layer->getSelectedTab(), ParentScene::CurriculumTab);
        // The page shown before comes back as a new node, built again rather than kept.
        EXPECT_NE(content(*layer), curriculum);
        EXPECT_EQ(layer->getTabbedPanel()->getSelectedTabIndex(), 1U);
    }
    // Opened on Printables and the gate closed: Report shows.
    {
        // Opening straight on an outward tab raises the gate at once.
        auto layer = open(ParentScene::PrintablesTab);
        ASSERT_NE(gate(), nullptr);
        answerGate(false);
        step(ParentScene::StripEnableDelaySeconds + kSettle);
        // With no earlier page to return to, a closed gate falls back to Report at index 0.
        EXPECT_EQ(layer->getSelectedTab(), ParentScene::ReportTab);
        EXPECT_EQ(layer->getTabbedPanel()->getSelectedTabIndex(), 0U);
        ASSERT_NE(content(*layer), nullptr);
    }
}

TEST_F(ParentSceneTest, ATabTextTheStripDoesNotHoldSelectsNothingAndTheStripStaysUsable)
{
    // In Kolkata, Printables is not on the strip.
    setZone("Asia/Kolkata");
    auto layer = open(ParentScene::PrintablesTab);
    // The missing tab leaves no selection, no page and no gate, yet a press on another tab still
    // works.
    EXPECT_EQ(layer->getTabbedPanel()->getSelectedTabIndex(), TabbedPanel::NoSelection);
    EXPECT_EQ(content(*layer), nullptr);
    EXPECT_EQ(gate(), nullptr);
    pressTab(*layer, ParentScene::CurriculumTab);
    step(kSettle);
    EXPECT_EQ(layer->getSelectedTab(), ParentScene::CurriculumTab);
    EXPECT_NE(content(*layer), nullptr);
}

TEST_F(ParentSceneTest, ALearnerChosenInTheAreaOutlivesTheTripToTheChooserAndACancelChangesNothing)
{
    auto layer = open(ParentScene::ReportTab);
    pressTab(*layer, ParentScene::CurriculumTab);
    step(kSettle);
    auto chosen = Student::createManagedObjectInContext(CoreDataStore::mainQueueContext());
    chosen->setLogin(std::string("zoe"));
    chosen->setEntityId(7);
    chosen->setFirstname(std::string("Zoe"));
    // The chooser covers the area and answers; the area enters again.
    layer->onExit();
    EXPECT_TRUE(layer->studentSelectionCanceled());
    // Zoe is chosen without being saved; the area still takes her login and id, and Curriculum
    // stays both the current and the initial tab.
    layer->studentSelected(*chosen, false);
    layer->onEnter();
    step(kSettle);
    // value_or only matters for an unset login; Zoe's login is set, so this compares against
    // "zoe".
    EXPECT_EQ(layer->getStudentLogin(), chosen->login().value_or("?"));
    EXPECT_EQ(layer->getStudentEntityId(), chosen->entityId());
    EXPECT_EQ(layer->getSelectedTab(), ParentScene::CurriculumTab);
    EXPECT_EQ(layer->getInitialSelectedTab(), ParentScene::CurriculumTab);

    // A second trip that ends in a cancel leaves Zoe in place.
    layer->onExit();
    EXPECT_TRUE(layer->studentSelectionCanceled());
    layer->onEnter();
    step(kSettle);
    EXPECT_EQ(layer->getStudentLogin(), chosen->login().value_or("?"));
    EXPECT_EQ(layer->getStudentEntityId(), chosen->entityId());
}

// "Change Learner" can delete the very learner the area shows: coming back,
// the area shows the learner logged in, and with nobody left asks for one
// through the chooser, once; never the "Unknown Error" alert.
TEST_F(ParentSceneTest, ALearnerDeletedOnTheChooserGivesWayToTheLoggedInOneThenToTheChooser)
{
    // Walks the whole running scene, not only its top level, because an alert may be nested inside
    // a page.
    const auto alertShown = [this] {
        bool found = false;
        const std::function<void(const Node&)> visit = [&](const Node& node) {
            found = found || dynamic_cast<const AlertView*>(&node) != nullptr;
            for (const auto& child : node.getChildren()) {
                visit(*child);
            }
        };
        visit(*director().getRunningScene());
        return found;
    };
    const auto reportedLogin = [](const ParentScene& layer) {
        const auto report = std::dynamic_pointer_cast<ReportParentView>(content(layer));
        // A marker string stands for a missing report page, so the comparisons fail with a
        // readable value instead of dereferencing null.
        return report ? report->getStudentLogin() : std::string("(no report)");
    };
    const auto context = CoreDataStore::mainQueueContext();
    auto zoe = Student::createManagedObjectInContext(context);
    zoe->setLogin(std::string("zoe"));
    zoe->setEntityId(7);
    zoe->setFirstname(std::string("Zoe"));
    // Zoe is saved this time, so StudentFacade can delete her as the chooser would.
    ASSERT_TRUE(context->save());
    auto layer = open(ParentScene::ReportTab);
    layer->onExit();
    layer->studentSelected(*zoe, false);
    layer->onEnter();
    step(kSettle);
    EXPECT_EQ(reportedLogin(*layer), "zoe");

    // Zoe, the learner shown, deleted there: Mia, logged in, comes back.
    layer->onExit();
    // The deletion happens while the area is exited, as it would on the chooser.
    StudentFacade::getSharedInstance().deleteStudentWithLogin("zoe");
    EXPECT_TRUE(layer->studentSelectionCanceled());
    layer->onEnter();
    step(kSettle);
    EXPECT_EQ(layer->getStudentLogin(), "mia");
    EXPECT_EQ(layer->getStudentEntityId(), 1);
    EXPECT_EQ(reportedLogin(*layer), "mia");
    EXPECT_FALSE(alertShown());

    // Mia deleted too, which ends her session: the chooser comes up.
    layer->onExit();
    StudentFacade::getSharedInstance().deleteStudentWithLogin("mia");
    // The session ends too, so no logged-in learner is left to fall back to.
    Session::getSharedInstance().terminateSessionForLogin("mia");
    layer->onEnter();
    step(kSettle);
    // The chooser arrives as a pending scene change, applied here so the running scene can be
    // checked.
    director().applyPendingSceneChange();
    ASSERT_FALSE(director().getRunningScene()->getChildren().empty());
    EXPECT_NE(std::dynamic_pointer_cast<SelectUserLayer>(director().getRunningScene()->getChildren().front()), nullptr);
    // Left without a choice: the area shows an empty page and asks no more.
    director().popScene();
    director().applyPendingSceneChange();
    step(kSettle);
    // The area's parent is the scene that runs again.
    EXPECT_EQ(director().getRunningScene().get(), layer->getParent());
    // The area keeps no learner and builds a page that is not a report, and it does not raise the
    // chooser again.
    EXPECT_TRUE(layer->getStudentLogin().empty());
    ASSERT_NE(content(*layer), nullptr);
    EXPECT_EQ(reportedLogin(*layer), "(no report)");
    EXPECT_FALSE(alertShown());
}

// The Report and Curriculum lists scroll within the page's white card: their
// scroll area ends a little above the card's bottom edge, not at the window's.
TEST_F(ParentSceneTest, TheListsScrollWithinThePagesCard)
{
    for (const char* tab : {ParentScene::ReportTab, ParentScene::CurriculumTab}) {
        SCOPED_TRACE(tab);
        const auto layer = open(tab);
        const auto page = std::dynamic_pointer_cast<BaseSkillView>(content(*layer));
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->getScrollView(), nullptr);
        const Rect frame = page->getScrollView()->getFrame();
        const Size view = director().getWinSize();
        // The page picture spans the lower nine tenths of the view; its card
        // ends 26 of its 692 rows above its bottom.
        const double cardBottom = view.height - 0.9 * view.height * 26.0 / 692.0;
        const double end = frame.origin.y + frame.size.height;
        EXPECT_LT(end, cardBottom);
        // The lower bound is a fortieth of the view height under the card's bottom edge, 19.2
        // points for a 768-point view.
        EXPECT_GT(end, cardBottom - view.height / 40.0) << "the lists use the card to its end";
    }
}

} // namespace
} // namespace quorvane
