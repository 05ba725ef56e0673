#include "menus/Home.h"

#include "board/VortleScene.h"

#include "menus/ButtonsPanelScene.h"
#include "menus/CustomUIButton.h"
#include "menus/SelectUserLayer.h"
#include "parents/SkillFilterStudentLoginView.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "configuration/json/array.h"
#include "configuration/json/object.h"
#include "configuration/json/reader.h"
#include "configuration/json/value.h"
#include "data/accounts/StudentFacade.h"
#include "data/names/EventNames.h"
#include "data/services/SkillProgressRules.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "data/settings/ServerSettingsFactory.h"
#include "data/util/DeviceRegionUtil.h"
#include "equations/EquationsRegistration.h"
#include "platform/app/OverlayWindow.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TouchDispatcher.h"
#include "platform/engine/sdl/HeadlessBackend.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/FileLocations.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/screens/QuorvaneActLayerBase.h"
#include "shell/screens/ScreenRegistry.h"
#include "shell/widgets/IconWithText.h"
#include "story/StoryPlayerTest.h"
#include "support/FreshMemoryCount.h"

namespace quorvane {
namespace {

// Remote settings that show the login review screen.
class LoginReviewSettings : public ServerSettings {
public:
    // Only this flag differs from the base settings. A test installs it through the factory slot
    // and then resets the shared settings, so the next menu it builds reads the flag.
    bool getShowSkillFilterOnLogin() const override { return true; }
};

// Remote settings that show the cross-promotion screen.
class CrossPromotionSettings : public ServerSettings {
public:
    // Installed like the login review settings; only the hero's height is expected to change.
    bool getShowCrossPromoScreen() const override { return true; }
};

// Remote settings that open practice boards on their skill filter.
class PracticeFilterSettings : public ServerSettings {
public:
    // Read when Practice builds its board; the board is checked for its skill filter on start.
    bool isSummarySkillFilterToBeShownInPractice() const override { return true; }
};

// Adds home-menu helpers on top of the story fixture. Every global a test here changes is restored
// in TearDown so that later tests start from defaults.
class HomeTest : public StoryPlayerTest {
protected:
    // A path relative to both the default bundle root and the fixture's bundle; SetUp copies it
    // from the first into the second.
    static constexpr const char* ScreenArtFolder = "Assets/image/quorvane";
    // Only the chooser test uses this, to let the chooser's views arrive before its back button is
    // tapped.
    static constexpr double ChooserSettleSeconds = 0.5;
    // The corner button waits a second, then takes a second to slide in.
    static constexpr double CornerButtonArrivalSeconds = 2.5;

    void SetUp() override
    {
        // The base set-up runs first, because the copy below writes into the fixture's bundle.
        StoryPlayerTest::SetUp();
        // The chooser's views go on the shared overlay window: a fresh one.
        OverlayWindow::resetSharedInstanceForTesting();
        // The built screen art, so the buttons are pressed on their real pictures.
        std::filesystem::copy(ScopedTestEnvironment::defaultBundleRoot() / ScreenArtFolder, bundle / ScreenArtFolder,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        registerStandInScene("StoryScene");
        registerStandInScene("VortleScene");
        EquationsRegistration::registerAll();
    }

    void TearDown() override
    {
        for (const char* screen :
             {Home::ChooserScreen, Home::ParentScreen, Home::PrintablesScreen, Home::CreditsScreen}) {
            ScreenRegistry::registry.add(screen, nullptr);
        }
        // Only the login review test adds this screen, so it is removed outright.
        ScreenRegistry::registry.remove(SkillFilterStudentLoginView::ScreenName);
        ServerSettingsFactory::slot.install(nullptr);
        // The factory is cleared before the shared settings are reset, so a rebuilt instance
        // cannot come from this test's settings class.
        ServerSettings::resetSharedInstanceForTesting();
        DeviceInfo::resetSources();
        util::resetCachesForTesting();
        SkillProgressRules::slot.install(nullptr);
        SkillSummaryBootstrapper::slot.install(nullptr);
        // The overlay window is reset on both ends of a test, so chooser views never outlive the
        // test that made them.
        OverlayWindow::resetSharedInstanceForTesting();
        // The base teardown runs last, after the globals above no longer point at this test's
        // objects.
        StoryPlayerTest::TearDown();
    }

    // The fixture's learner, logged in under a first name.
    void addNamedLearner()
    {
        // The base helper adds the fixture's learner with one scene not yet started; the name
        // "Ada" is what the welcome label later shows.
        addLearner({{kCapture, RecordStatus::NOT_STARTED}});
        auto student = Student::findByEntityId(kStudentId, context);
        // A fatal assertion here returns only from this helper, and the calling test goes on.
        ASSERT_NE(student, nullptr);
        student->setFirstname(std::string("Ada"));
        // The name is saved before the session begins, so the menu reads it from the store.
        ASSERT_TRUE(context->save());
        Session::getSharedInstance().beginSessionFor(*student);
    }

    // Runs a new menu and answers its layer.
    std::shared_ptr<Home> runHome(bool fade)
    {
        auto scene = Home::scene(fade);
        director().runWithScene(scene);
        // The change is applied at once, so the menu's scene is already running when the helper
        // returns.
        director().applyPendingSceneChange();
        // The menu layer is the scene's first child; the result is null if that child is not a
        // Home.
        return std::dynamic_pointer_cast<Home>(scene->getChildren().front());
    }

    void removeAllLearners()
    {
        // The session ends before the students are deleted, so no deleted learner stays logged in.
        Session::getSharedInstance().terminateSession();
        for (const auto& student : Student::fetchWithPredicate(std::nullopt, std::nullopt, context, 0)) {
            context->deleteObject(student);
        }
        ASSERT_TRUE(context->save());
    }

    // A stand-in screen under the name, whose layer bears the name.
    static void registerScreen(const std::string& name)
    {
        ScreenRegistry::registry.add(name, [name] { return standInScene(name, name); });
    }

    std::string runningLayerName()
    {
        // Taps only queue scene changes, so the queued change is applied before the layer is read.
        director().applyPendingSceneChange();
        return layerName(director().getRunningScene());
    }

    static std::shared_ptr<IconWithText> button(const Home& home, std::int64_t tag)
    {
        // Null when no child has the tag or when that child is not an IconWithText.
        return std::dynamic_pointer_cast<IconWithText>(home.getChildByTag(tag));
    }

    // A finger down and up at the node's centre, through the dispatcher.
    void tap(const Node& node)
    {
        // The counter is static, so each tap uses a new touch id, even across tests, and never
        // continues an earlier touch.
        static std::int64_t touchId = 0;
        ++touchId;
        // The dispatcher takes view coordinates, so the node's tap point is converted from engine
        // space first.
        const Point view = director().convertToUI(node.getTapPoint());
        director().getTouchDispatcher().touchBegan(touchId, view);
        director().getTouchDispatcher().touchEnded(touchId, view);
    }

    // Taps the menu's button of that tag; false when there is none.
    bool tapButton(const Home& home, std::int64_t tag)
    {
        auto node = button(home, tag);
        if (!node) {
            return false;
        }
        tap(*node);
        return true;
    }

    // The running scene's node of that tag, depth first.
    std::shared_ptr<Node> findOnScreen(std::int64_t tag)
    {
        // The pending change is applied first, so the search covers the screen that the last tap
        // opened.
        director().applyPendingSceneChange();
        std::vector<std::shared_ptr<Node>> nodes{director().getRunningScene()};
        while (!nodes.empty()) {
            auto node = nodes.back();
            nodes.pop_back();
            // The running scene itself is skipped even when its tag matches; only nodes under it
            // are returned.
            if (node && node->getTag() == tag && node != director().getRunningScene()) {
                return node;
            }
            // Children are pushed in list order and popped from the back, so later siblings are
            // searched first. A null node contributes no children.
            for (const auto& child : node ? node->getChildren() : std::vector<std::shared_ptr<Node>>{}) {
                nodes.push_back(child);
            }
        }
        return nullptr;
    }

    // Taps the running screen's node of that tag; false when there is none.
    bool tapOnScreen(std::int64_t tag)
    {
        auto node = findOnScreen(tag);
        if (!node) {
            return false;
        }
        tap(*node);
        return true;
    }
};

// With no students the menu creates one under the login "learner", logs it in, adds none of its
// mode buttons and queues the story.
TEST_F(HomeTest, WithNoLearnerTheDefaultLearnerIsCreatedAndTheStoryStarts)
{
    removeAllLearners();
    ASSERT_EQ(StudentFacade::getSharedInstance().count(), 0U);

    auto home = runHome(false);

    EXPECT_EQ(StudentFacade::getSharedInstance().count(), 1U);
    EXPECT_EQ(Session::getSharedInstance().getLoggedInStudentLogin(), std::optional<std::string>("learner"));
    for (std::int64_t tag : {Home::StoryButtonTag, Home::PracticeButtonTag, Home::LearnerButtonTag}) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(home->getChildByTag(tag), nullptr);
    }
    // The story push is only queued by the menu, so it is applied before the running scene is
    // read.
    director().applyPendingSceneChange();
    ASSERT_NE(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getRunningScene()->getName(), "StoryScene");
}

TEST_F(HomeTest, ALoggedInLearnerSeesTheWelcomeAndTheButtonsInPlace)
{
    addNamedLearner();
    auto home = runHome(false);

    struct Case {
        std::int64_t tag;
        Point position;
    };
    // In the 1024 by 768 view, 256, 512 and 768 are quarters of the width, and 512 is two thirds
    // of the height. 921 and 691 are 0.9 of 1024 and 768 with the fraction dropped.
    const std::vector<Case> cases = {
        {Home::StoryButtonTag, {256.0, 512.0}},
        {Home::PracticeButtonTag, {768.0, 512.0}},
        {Home::SplitScreenButtonTag, {512.0, 276.0}},
        {Home::LearnerButtonTag, {921.0, 691.0}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.tag);
        auto node = button(*home, entry.tag);
        ASSERT_NE(node, nullptr);
        EXPECT_DOUBLE_EQ(node->getPosition().x, entry.position.x);
        EXPECT_DOUBLE_EQ(node->getPosition().y, entry.position.y);
    }
    auto welcome = std::dynamic_pointer_cast<Label>(home->getChildByName("welcome"));
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->getString(), "Welcome Ada");
    // Unlike the learner button, the welcome's height keeps its fraction: 768 × 0.9 = 691.2.
    EXPECT_DOUBLE_EQ(welcome->getPosition().y, 768.0 * 0.9);
    auto contact = home->getChildByName("contact");
    ASSERT_NE(contact, nullptr);
    EXPECT_DOUBLE_EQ(contact->getPosition().x, 512.0);
    // 128 is one sixth of the 768-point height.
    EXPECT_DOUBLE_EQ(contact->getPosition().y, 128.0);
    EXPECT_DOUBLE_EQ(contact->getOpacity(), Home::ContactOpacity);
}

TEST_F(HomeTest, EachModePictureIsDrawnOverItsIconAndUnderItsCaption)
{
    addNamedLearner();
    auto home = runHome(false);
    for (std::int64_t tag : {Home::StoryButtonTag, Home::PracticeButtonTag, Home::SplitScreenButtonTag}) {
        SCOPED_TRACE(tag);
        auto mode = button(*home, tag);
        ASSERT_NE(mode, nullptr);
        // Each mode's picture carries its button's tag plus one.
        auto picture = mode->getChildByTag(tag + 1);
        ASSERT_NE(picture, nullptr);
        // Sorting first makes the child list follow draw order, so list positions compare which
        // child is drawn first.
        mode->sortAllChildren();
        const auto& drawn = mode->getChildren();
        // Returns a child's index in draw order; a node that is not a child gets the list's size.
        const auto place = [&drawn](const Node* node) {
            return std::find_if(drawn.begin(), drawn.end(), [node](const auto& child) { return child.get() == node; })
                - drawn.begin();
        };
        EXPECT_LT(place(mode->getIconSprite().get()), place(picture.get()));
        EXPECT_LT(place(picture.get()), place(mode->getLabel().get()));
    }
}

TEST_F(HomeTest, TheHeroStandsLowerWhenTheRemoteSettingsShowTheCrossPromotionScreen)
{
    addNamedLearner();
    struct Case {
        const char* what;
        bool crossPromotion;
        double heroY;
    };
    // Fifths of the 768-point tablet view: 3.2 without, 2.8 with.
    const std::vector<Case> cases = {{"offline settings", false, 491.52}, {"cross-promotion on", true, 430.08}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        // The factory is installed only in the second case and stays installed for the rest of the
        // loop, so the offline case has to run first.
        if (entry.crossPromotion) {
            ServerSettingsFactory::slot.install([] { return std::make_unique<CrossPromotionSettings>(); });
        }
        // Reset on every pass, so the settings the menu reads come from the current factory.
        ServerSettings::resetSharedInstanceForTesting();
        auto home = runHome(false);
        auto hero = home->getChildByName("hero");
        ASSERT_NE(hero, nullptr);
        EXPECT_DOUBLE_EQ(hero->getPosition().x, 512.0);
        EXPECT_NEAR(hero->getPosition().y, entry.heroY, 1e-3);
    }
}

TEST_F(HomeTest, TheFirstMenuFadesInAndLaterMenusAppearAtOnce)
{
    addNamedLearner();
    auto home = runHome(true);
    auto learner = button(*home, Home::LearnerButtonTag);
    ASSERT_NE(learner, nullptr);
    // With fading on, the learner icon starts fully transparent.
    EXPECT_DOUBLE_EQ(learner->getIconSprite()->getOpacity(), 0.0);

    step(Home::FirstMenuFadeSeconds);
    EXPECT_NEAR(learner->getLabel()->getOpacity(), Home::FadedLabelOpacity, 1e-6);
    EXPECT_NEAR(learner->getIconSprite()->getOpacity(), 1.0, 1e-6);
    // The duration is reported as zero once the first menu has faded in, which is why later menus
    // appear at once.
    EXPECT_DOUBLE_EQ(Home::getFadeInDuration(), 0.0);

    // A rebuilt menu shows its mode labels at once.
    home->onExit();
    home->onEnter();
    // The button is fetched again after the re-entry, because the rebuild may replace the earlier
    // nodes.
    auto story = button(*home, Home::StoryButtonTag);
    ASSERT_NE(story, nullptr);
    EXPECT_DOUBLE_EQ(story->getLabel()->getOpacity(), Home::ModeCaptionOpacity);
}

TEST_F(HomeTest, TheMenuTakesNoFreshMemoryWhileItsButtonsWiggle)
{
    // Drawn as in a window without a graphics card: after the first round
    // of wiggles, the next ones draw with what the first left, so the menu
    // costs no page faults however long it is shown.
    addNamedLearner();
    // A real backend of the tablet's size, so frames are actually drawn and counted.
    auto headless = HeadlessBackend::create(1024, 768);
    ASSERT_NE(headless, nullptr);
    director().setBackend(headless);
    runHome(true);
    // Story, Split Screen, then Practice a step later.
    step(Home::FirstHighlightSeconds + 4 * Home::HighlightStepSeconds);
    // Frames and fresh memory are counted only from here, after the first full round of wiggles.
    const std::uint64_t framesBefore = director().getDrawnFrames();
    const test::FreshMemoryCount fresh;
    step(Home::HighlightIntervalSeconds);
    // More than 60 frames in one interval shows that drawing really happened during the measured
    // span.
    EXPECT_GT(director().getDrawnFrames() - framesBefore, 60u) << "the buttons wiggled";
    EXPECT_LE(fresh.count(), test::FreshMemoryCount::allowance()) << test::FreshMemoryCount::unit();
}

TEST_F(HomeTest, PracticeAndStoryPushTheirScenes)
{
    addNamedLearner();
    auto home = runHome(false);
    ASSERT_TRUE(tapButton(*home, Home::PracticeButtonTag));
    director().applyPendingSceneChange();
    ASSERT_NE(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getRunningScene()->getName(), "VortleScene");

    // The board is popped and the pop applied, so the menu is running again before Story is
    // tapped.
    director().popScene();
    director().applyPendingSceneChange();
    ASSERT_TRUE(tapButton(*home, Home::StoryButtonTag));
    director().applyPendingSceneChange();
    EXPECT_EQ(director().getRunningScene()->getName(), "StoryScene");
}

TEST_F(HomeTest, SettingsOpenThePanelSceneAndCreditsCloseItFirst)
{
    addNamedLearner();
    auto home = runHome(false);
    ASSERT_TRUE(tapButton(*home, Home::SettingsButtonTag));
    director().applyPendingSceneChange();
    auto running = director().getRunningScene();
    ASSERT_NE(running, nullptr);
    // The panel is a child of the running scene, found by its tag.
    auto panel = std::dynamic_pointer_cast<ButtonsPanelScene>(running->getChildByTag(ButtonsPanelScene::PanelTag));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPanelMode(), ButtonsPanelScene::SettingsMode);
    EXPECT_EQ(panel->getZOrder(), ButtonsPanelScene::PanelZ);

    // No credits screen is registered here: the panel closes and the menu stays.
    ASSERT_TRUE(tapOnScreen(ButtonsPanelScene::CreditsTag));
    director().applyPendingSceneChange();
    // The running scene is the menu's own scene again.
    EXPECT_EQ(director().getRunningScene().get(), home->getParent());
}

TEST_F(HomeTest, TheDefaultLearnerGoesThroughTheLoginReviewIntoTheStory)
{
    // The flag is in place before the learners are removed and the menu is built, so the default
    // learner is sent to the review.
    ServerSettingsFactory::slot.install([] { return std::make_unique<LoginReviewSettings>(); });
    ServerSettings::resetSharedInstanceForTesting();
    // The review screen is registered as a real login view, so its title and OK button can be
    // inspected.
    ScreenRegistry::registry.add(SkillFilterStudentLoginView::ScreenName,
                                 [] { return SkillFilterStudentLoginView::scene({}); });
    removeAllLearners();

    auto home = runHome(false);
    EXPECT_EQ(StudentFacade::getSharedInstance().count(), 1U);
    EXPECT_EQ(home->getChildByTag(Home::StoryButtonTag), nullptr);
    // runningLayerName applies the queued change, so this reads the screen the menu opened instead
    // of the menu.
    ASSERT_EQ(runningLayerName(), SkillFilterStudentLoginView::ScreenName);
    auto review =
        std::dynamic_pointer_cast<SkillFilterStudentLoginView>(director().getRunningScene()->getChildren().front());
    ASSERT_NE(review, nullptr);
    auto title = std::dynamic_pointer_cast<Label>(review->getChildByName(SkillFilterStudentLoginView::TitleName));
    ASSERT_NE(title, nullptr);
    // rfind from position 0 returns 0 only when the title starts with this text, which makes it a
    // prefix check.
    EXPECT_EQ(title->getString().rfind("Review Grade and Skills For ", 0), 0U);
    ASSERT_NE(review->getChildByTag(QuorvaneActLayerBase::OkButtonTag), nullptr);

    // "Go!" pops the review, and the new learner's story starts.
    ASSERT_TRUE(tapOnScreen(QuorvaneActLayerBase::OkButtonTag));
    director().applyPendingSceneChange();
    EXPECT_EQ(director().getRunningScene()->getName(), "StoryScene");
    director().popScene();
    // runningLayerName applies the pop, so the menu's layer is read only after the story has left.
    EXPECT_EQ(runningLayerName(), Home::ScreenName);
}

TEST_F(HomeTest, EachEnterWithALearnerPostsTheIdentifiedNotificationOnce)
{
    addNamedLearner();
    int posts = 0;
    // Counts every post of the notification, whatever its sender.
    auto token = NotificationCenter::defaultCenter().addObserver(kUserIdentifiedByEmailNotification,
                                                                 [&posts](const Notification&) { ++posts; });
    auto home = runHome(false);
    EXPECT_EQ(posts, 1);
    home->onExit();
    home->onEnter();
    EXPECT_EQ(posts, 2);
    // The observer is removed so that its reference to the local counter does not outlive the
    // test.
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(HomeTest, TheCornerButtonFollowsTheTimeZone)
{
    addNamedLearner();
    struct Case {
        const char* zone;
        const char* icon;
    };
    // Both the current and the older name of the Indian zone give the Indian icon; any other zone
    // gives the default one.
    const std::vector<Case> cases = {{"Asia/Kolkata", Home::IndiaCornerIcon},
                                     {"Asia/Calcutta", Home::IndiaCornerIcon},
                                     {"Europe/Paris", Home::CornerIcon}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.zone);
        DeviceInfo::Sources sources;
        sources.timeZoneName = entry.zone;
        DeviceInfo::setSources(sources);
        // Caches are cleared after the sources change, so the zone is read afresh instead of kept
        // from the previous case.
        util::resetCachesForTesting();
        auto home = runHome(false);
        auto corner = button(*home, Home::CornerButtonTag);
        ASSERT_NE(corner, nullptr);
        EXPECT_EQ(corner->getIcon(), entry.icon);
        EXPECT_DOUBLE_EQ(corner->getRotation(), Home::CornerButtonAngle);
        // Once arrived it is wholly on the screen, turned, near its corner.
        step(2.5);
        const auto& icon = corner->getIconSprite();
        const Size size = icon->getContentSize();
        const Size view = director().getWinSize();
        // Each corner of the icon's content is taken to world space, so the check holds after
        // rotation and scale.
        for (const Point& corners :
             {Point{0.0, 0.0}, Point{size.width, 0.0}, Point{0.0, size.height}, Point{size.width, size.height}}) {
            const Point at = icon->convertToWorldSpace(corners);
            EXPECT_GE(at.x, 0.0);
            EXPECT_GE(at.y, 0.0);
            // With a 1024 by 768 view, every corner lies in the third nearest the origin on each
            // axis: x below about 341.3 and y below 256.
            EXPECT_LT(at.x, view.width / 3.0);
            EXPECT_LT(at.y, view.height / 3.0);
        }
    }
}

TEST_F(HomeTest, ReportsAndPrintablesOpenTheParentsAreaWhenItIsThere)
{
    addNamedLearner();
    struct Case {
        const char* what;
        std::int64_t button;
        const char* screen;
    };
    // Away from India the corner button leads to the printables.
    const std::vector<Case> cases = {{"reports", Home::ReportsButtonTag, Home::ParentScreen},
                                     {"printables", Home::CornerButtonTag, Home::PrintablesScreen}};
    std::vector<std::string> raised;
    auto token =
        NotificationCenter::defaultCenter().addObserver(kRaiseEventNotification, [&raised](const Notification& note) {
            // Records the event name of each raised event, in order.
            raised.push_back(note.object->at(kEventNameKey));
        });
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        // Cleared for each case, so each case's two expected events are counted on their own.
        raised.clear();
        auto home = runHome(false);
        // The corner button slides in from below the corner first.
        step(CornerButtonArrivalSeconds);
        // Not there yet: the press is only logged.
        ASSERT_TRUE(tapButton(*home, entry.button));
        // The menu is still running, because the first tap found no screen under that name.
        EXPECT_EQ(runningLayerName(), Home::ScreenName);

        registerScreen(entry.screen);
        ASSERT_TRUE(tapButton(*home, entry.button));
        EXPECT_EQ(runningLayerName(), entry.screen);
        // Both presses raise the opened event, the one that found no screen and the one that
        // opened it.
        EXPECT_EQ(raised, (std::vector<std::string>{kParentSectionOpenedEvent, kParentSectionOpenedEvent}));
        director().popScene();
        director().popScene();
        director().applyPendingSceneChange();
    }
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(HomeTest, PracticeOpensTheBoardOnItsSkillFilterWhenTheSettingSaysSo)
{
    addNamedLearner();
    std::shared_ptr<SceneNode> made;
    // The board factory is replaced, so the test keeps the scene it builds and can inspect it
    // without entering it.
    SceneClassRegistry::boardScene.install([&made](const std::string& name, int mode, bool instructions) {
        made = VortleScene::scene(name, mode, instructions);
        return made;
    });
    struct Case {
        const char* what;
        bool remoteSetting;
        bool filterOnStart;
    };
    const std::vector<Case> cases = {{"offline settings", false, false}, {"remote setting on", true, true}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        if (entry.remoteSetting) {
            // Installed only in the second case; the offline case has to come first.
            ServerSettingsFactory::slot.install([] { return std::make_unique<PracticeFilterSettings>(); });
        }
        ServerSettings::resetSharedInstanceForTesting();
        auto home = runHome(false);
        ASSERT_TRUE(tapButton(*home, Home::PracticeButtonTag));
        ASSERT_NE(made, nullptr);
        // The board layer is found in the built scene by the controller's board tag.
        auto board = std::dynamic_pointer_cast<VortleScene>(made->getChildByTag(GameController::BoardLayerTag));
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->getShowSkillFilterOnStart(), entry.filterOnStart);
        // The board is not entered here: the menu comes back.
        director().popScene();
        director().applyPendingSceneChange();
    }
}

TEST_F(HomeTest, CreditsFromThePanelEnterOnlyTheCredits)
{
    addNamedLearner();
    // Credits are registered before the menu runs, so the panel's credits button has somewhere to
    // go.
    registerScreen(Home::CreditsScreen);
    auto home = runHome(false);
    ASSERT_TRUE(tapButton(*home, Home::SettingsButtonTag));
    director().applyPendingSceneChange();
    // The observer is added only after the panel is open, so the menu's own first entry is not
    // counted.
    int menuEnters = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(kUserIdentifiedByEmailNotification,
                                                                 [&menuEnters](const Notification&) { ++menuEnters; });

    // The panel's pop and the credits' push land in the same tick.
    ASSERT_TRUE(tapOnScreen(ButtonsPanelScene::CreditsTag));
    EXPECT_EQ(runningLayerName(), Home::CreditsScreen);
    // No post means the menu was never entered between the panel's pop and the credits' push.
    EXPECT_EQ(menuEnters, 0);
    // While the credits show, the menu holds no mode buttons.
    EXPECT_EQ(home->getChildByTag(Home::StoryButtonTag), nullptr);
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(HomeTest, TheLearnerButtonAndANobodyLoggedInMenuOpenTheChooser)
{
    addNamedLearner();
    struct Case {
        const char* what;
        bool loggedIn;
    };
    // The logged-in case has to run first, because the second case ends the session and nothing in
    // the loop starts it again.
    for (const Case& entry : {Case{"the learner button", true}, Case{"nobody logged in", false}}) {
        SCOPED_TRACE(entry.what);
        if (!entry.loggedIn) {
            Session::getSharedInstance().terminateSession();
        }
        auto home = runHome(false);
        if (entry.loggedIn) {
            // With nobody logged in the menu opens the chooser by itself, so no tap is needed.
            ASSERT_TRUE(tapButton(*home, Home::LearnerButtonTag));
        }
        director().applyPendingSceneChange();
        auto running = director().getRunningScene();
        ASSERT_NE(running, nullptr);
        auto chooser = std::dynamic_pointer_cast<SelectUserLayer>(running->getChildByTag(SelectUserLayer::LayerTag));
        ASSERT_NE(chooser, nullptr);
        // In both cases the chooser opens in the same way: with the change-learner title, with
        // deleting allowed and with no student excluded.
        EXPECT_EQ(chooser->getTitle(), SelectUserLayer::ChangeLearnerTitle);
        EXPECT_TRUE(chooser->getCanDeleteStudents());
        EXPECT_FALSE(chooser->getExceptStudentId().has_value());
        // The back button goes back to the menu, once the chooser's views
        // have followed it onto the screen.
        step(ChooserSettleSeconds);
        ASSERT_NE(chooser->getBackButton(), nullptr);
        tap(*chooser->getBackButton());
        director().applyPendingSceneChange();
        EXPECT_EQ(director().getRunningScene().get(), home->getParent());
        // The chooser logs nobody in; leaving it with nobody logged in, the
        // menu logs the first learner in rather than opening it again.
        EXPECT_EQ(Session::getSharedInstance().getLoggedInStudentId(), kStudentId);
    }
}

// Home takes its learner, mode and reports icons from the folder of the
// world the learner has reached: every world of the story needs them all,
// or its buttons have no picture, no size and cannot be touched.
TEST(HomeArtTest, EveryWorldOfTheStoryHasEveryButtonPicture)
{
    // A plain test without the fixture, so it reads the default bundle directly.
    const std::filesystem::path bundle = ScopedTestEnvironment::defaultBundleRoot();
    const auto list = FileLocations::readFile(bundle / "Assets/json/sceneList.json");
    ASSERT_TRUE(list);
    std::set<std::string> worlds;
    const json::value rows = json::parse(*list);
    for (std::size_t i = 0; i < rows.get_array().size(); ++i) {
        const json::object& row = rows.get_array().at(i).get_object();
        if (row.contains("world")) {
            std::string world = row.at("world").get_text();
            // Each character goes through unsigned char before tolower, which keeps negative char
            // values valid; world names are compared in lower case.
            std::transform(world.begin(), world.end(), world.begin(),
                           [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
            // The set keeps each world once, however many scene rows name it.
            worlds.insert(world);
        }
    }
    // At least two worlds are required, so an empty or shrunken list cannot pass without checking
    // anything.
    ASSERT_GE(worlds.size(), 2U);
    for (const std::string& world : worlds) {
        for (const char* icon :
             {"new", "background_story", "background_practice", "background_split_screen", "reports"}) {
            SCOPED_TRACE(world + "/" + icon);
            const auto picture =
                Image::loadFile(bundle / "Assets/image/quorvane" / world / "button" / (std::string(icon) + ".png"));
            ASSERT_TRUE(picture);
            // A zero width would mean the file loaded but gave no picture.
            EXPECT_GT(picture->getWidth(), 0);
        }
    }
}

} // namespace
} // namespace quorvane
