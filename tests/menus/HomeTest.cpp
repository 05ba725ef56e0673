#include "menus/Home.h"

#include "board/VortleScene.h"

#include "menus/ButtonsPanelScene.h"
#include "menus/SelectUserLayer.h"
#include "menus/SkillFilterStudentLoginView.h"

#include <gtest/gtest.h>

#include "data/accounts/StudentFacade.h"
#include "data/names/EventNames.h"
#include "data/services/SkillProgressRules.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "data/settings/ServerSettingsFactory.h"
#include "data/util/DeviceRegionUtil.h"
#include "equations/SkillProgress.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/screens/ScreenRegistry.h"
#include "shell/widgets/IconWithText.h"
#include "story/StoryPlayerTest.h"

namespace quorvane {
namespace {

// Remote settings that show the login review screen.
class LoginReviewSettings : public ServerSettings {
public:
    bool getShowSkillFilterOnLogin() const override { return true; }
};

// Remote settings that open practice boards on their skill filter.
class PracticeFilterSettings : public ServerSettings {
public:
    bool isSummarySkillFilterToBeShownInPractice() const override { return true; }
};

class HomeTest : public StoryPlayerTest {
protected:
    void SetUp() override
    {
        StoryPlayerTest::SetUp();
        registerStandInScene("StoryScene");
        registerStandInScene("VortleScene");
        SkillProgress::install();
    }

    void TearDown() override
    {
        for (const char* screen :
             {Home::ChooserScreen, Home::ParentScreen, Home::PrintablesScreen, Home::CreditsScreen}) {
            ScreenRegistry::getSharedInstance().registerScreen(screen, nullptr);
        }
        ServerSettingsFactory::registerCreator(nullptr);
        ServerSettings::resetSharedInstanceForTesting();
        DeviceInfo::resetSources();
        util::resetCachesForTesting();
        SkillProgressRules::install(nullptr);
        SkillSummaryBootstrapper::install(nullptr);
        StoryPlayerTest::TearDown();
    }

    // The fixture's learner, logged in under a first name.
    void addNamedLearner()
    {
        addLearner({{kCapture, RecordStatus::NOT_STARTED}});
        auto student = Student::findByEntityId(kStudentId, context);
        ASSERT_NE(student, nullptr);
        student->setFirstname(std::string("Ada"));
        ASSERT_TRUE(context->save());
        Session::getSharedInstance().beginSessionFor(*student);
    }

    // Runs a new menu and answers its layer.
    std::shared_ptr<Home> runHome(bool fade)
    {
        auto scene = Home::scene(fade);
        director().runWithScene(scene);
        director().applyPendingSceneChange();
        return std::dynamic_pointer_cast<Home>(scene->getChildren().front());
    }

    void removeAllLearners()
    {
        Session::getSharedInstance().terminateSession();
        for (const auto& student : Student::fetchWithPredicate(std::nullopt, std::nullopt, context, 0)) {
            context->deleteObject(student);
        }
        ASSERT_TRUE(context->save());
    }

    // A stand-in screen under the name, whose layer bears the name.
    static void registerScreen(const std::string& name)
    {
        ScreenRegistry::getSharedInstance().registerScreen(name, [name] { return standInScene(name, name); });
    }

    std::string runningLayerName()
    {
        director().applyPendingSceneChange();
        return layerName(director().getRunningScene());
    }

    static std::shared_ptr<IconWithText> button(const Home& home, std::int64_t tag)
    {
        return std::dynamic_pointer_cast<IconWithText>(home.getChildByTag(tag));
    }
};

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
    EXPECT_DOUBLE_EQ(welcome->getPosition().y, 768.0 * 0.9);
    auto contact = home->getChildByName("contact");
    ASSERT_NE(contact, nullptr);
    EXPECT_DOUBLE_EQ(contact->getPosition().x, 512.0);
    EXPECT_DOUBLE_EQ(contact->getPosition().y, 128.0);
    EXPECT_DOUBLE_EQ(contact->getOpacity(), Home::ContactOpacity);
}

TEST_F(HomeTest, TheFirstMenuFadesInAndLaterMenusAppearAtOnce)
{
    addNamedLearner();
    auto home = runHome(true);
    auto learner = button(*home, Home::LearnerButtonTag);
    ASSERT_NE(learner, nullptr);
    EXPECT_DOUBLE_EQ(learner->getIconSprite()->getOpacity(), 0.0);

    step(Home::FirstMenuFadeSeconds);
    EXPECT_NEAR(learner->getLabel()->getOpacity(), Home::FadedLabelOpacity, 1e-6);
    EXPECT_NEAR(learner->getIconSprite()->getOpacity(), 1.0, 1e-6);
    EXPECT_DOUBLE_EQ(Home::getFadeInDuration(), 0.0);

    // A rebuilt menu shows its mode labels at once.
    home->onExit();
    home->onEnter();
    auto story = button(*home, Home::StoryButtonTag);
    ASSERT_NE(story, nullptr);
    EXPECT_DOUBLE_EQ(story->getLabel()->getOpacity(), Home::ModeLabelOpacity);
}

TEST_F(HomeTest, PracticeAndStoryPushTheirScenes)
{
    addNamedLearner();
    auto home = runHome(false);
    home->practiceMode();
    director().applyPendingSceneChange();
    ASSERT_NE(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getRunningScene()->getName(), "VortleScene");

    director().popScene();
    director().applyPendingSceneChange();
    home->storyMode();
    director().applyPendingSceneChange();
    EXPECT_EQ(director().getRunningScene()->getName(), "StoryScene");
}

TEST_F(HomeTest, SettingsOpenThePanelSceneAndCreditsCloseItFirst)
{
    addNamedLearner();
    auto home = runHome(false);
    home->onSettingsButtonClicked();
    director().applyPendingSceneChange();
    auto running = director().getRunningScene();
    ASSERT_NE(running, nullptr);
    auto panel = std::dynamic_pointer_cast<ButtonsPanelScene>(running->getChildByTag(ButtonsPanelScene::PanelTag));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPanelMode(), ButtonsPanelScene::SettingsMode);
    EXPECT_EQ(panel->getZOrder(), ButtonsPanelScene::PanelZ);

    // No credits screen is registered here: the panel closes and the menu stays.
    home->onCreditsClicked();
    director().applyPendingSceneChange();
    EXPECT_EQ(director().getRunningScene().get(), home->getParent());
}

TEST_F(HomeTest, TheDefaultLearnerGoesThroughTheLoginReviewIntoTheStory)
{
    ServerSettingsFactory::registerCreator([] { return std::make_unique<LoginReviewSettings>(); });
    ServerSettings::resetSharedInstanceForTesting();
    removeAllLearners();

    auto home = runHome(false);
    EXPECT_EQ(StudentFacade::getSharedInstance().count(), 1U);
    EXPECT_EQ(home->getChildByTag(Home::StoryButtonTag), nullptr);
    ASSERT_EQ(runningLayerName(), SkillFilterStudentLoginView::ScreenName);
    auto review =
        std::dynamic_pointer_cast<SkillFilterStudentLoginView>(director().getRunningScene()->getChildren().front());
    ASSERT_NE(review, nullptr);
    auto title = std::dynamic_pointer_cast<Label>(review->getChildByName(SkillFilterStudentLoginView::TitleName));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString().rfind("Review Grade and Skills For ", 0), 0U);
    ASSERT_NE(review->getChildByTag(QuorvaneActLayerBase::OkButtonTag), nullptr);

    // "Go!" pops the review, and the new learner's story starts.
    review->_dismissButtonClicked_(nullptr);
    director().applyPendingSceneChange();
    EXPECT_EQ(director().getRunningScene()->getName(), "StoryScene");
    director().popScene();
    EXPECT_EQ(runningLayerName(), Home::ScreenName);
}

TEST_F(HomeTest, EachEnterWithALearnerPostsTheIdentifiedNotificationOnce)
{
    addNamedLearner();
    int posts = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(Home::UserIdentifiedNotification,
                                                                 [&posts](const Notification&) { ++posts; });
    auto home = runHome(false);
    EXPECT_EQ(posts, 1);
    home->onExit();
    home->onEnter();
    EXPECT_EQ(posts, 2);
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(HomeTest, TheCornerButtonFollowsTheTimeZone)
{
    addNamedLearner();
    struct Case {
        const char* zone;
        const char* icon;
    };
    const std::vector<Case> cases = {{"Asia/Kolkata", Home::IndiaCornerIcon},
                                     {"Asia/Calcutta", Home::IndiaCornerIcon},
                                     {"Europe/Paris", Home::CornerIcon}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.zone);
        DeviceInfo::Sources sources;
        sources.timeZoneName = entry.zone;
        DeviceInfo::setSources(sources);
        util::resetCachesForTesting();
        auto home = runHome(false);
        auto corner = button(*home, Home::CornerButtonTag);
        ASSERT_NE(corner, nullptr);
        EXPECT_EQ(corner->getIcon(), entry.icon);
        EXPECT_DOUBLE_EQ(corner->getRotation(), Home::CornerButtonAngle);
    }
}

TEST_F(HomeTest, ReportsAndPrintablesOpenTheParentsAreaWhenItIsThere)
{
    addNamedLearner();
    struct Case {
        const char* what;
        void (Home::*handler)();
        const char* screen;
    };
    const std::vector<Case> cases = {{"reports", &Home::showReports, Home::ParentScreen},
                                     {"printables", &Home::showPrintables, Home::PrintablesScreen}};
    std::vector<std::string> raised;
    auto token =
        NotificationCenter::defaultCenter().addObserver(kRaiseEventNotification, [&raised](const Notification& note) {
            raised.push_back(note.object->at(kEventNameKey));
        });
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        raised.clear();
        auto home = runHome(false);
        // Not there yet: the press is only logged.
        ((*home).*entry.handler)();
        EXPECT_EQ(runningLayerName(), Home::ScreenName);

        registerScreen(entry.screen);
        ((*home).*entry.handler)();
        EXPECT_EQ(runningLayerName(), entry.screen);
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
    SceneClassRegistry::getSharedInstance().registerBoardScene(
        [&made](const std::string& name, int mode, bool instructions) {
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
            ServerSettingsFactory::registerCreator([] { return std::make_unique<PracticeFilterSettings>(); });
        }
        ServerSettings::resetSharedInstanceForTesting();
        auto home = runHome(false);
        home->practiceMode();
        ASSERT_NE(made, nullptr);
        auto board = std::dynamic_pointer_cast<VortleScene>(made->getChildByTag(Home::BoardLayerTag));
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
    registerScreen(Home::CreditsScreen);
    auto home = runHome(false);
    home->onSettingsButtonClicked();
    director().applyPendingSceneChange();
    int menuEnters = 0;
    auto token = NotificationCenter::defaultCenter().addObserver(Home::UserIdentifiedNotification,
                                                                 [&menuEnters](const Notification&) { ++menuEnters; });

    // The panel's pop and the credits' push land in the same tick.
    home->onCreditsClicked();
    EXPECT_EQ(runningLayerName(), Home::CreditsScreen);
    EXPECT_EQ(menuEnters, 0);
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
    for (const Case& entry : {Case{"the learner button", true}, Case{"nobody logged in", false}}) {
        SCOPED_TRACE(entry.what);
        if (!entry.loggedIn) {
            Session::getSharedInstance().terminateSession();
        }
        auto home = runHome(false);
        if (entry.loggedIn) {
            home->selectUserPopup(true);
        }
        director().applyPendingSceneChange();
        auto running = director().getRunningScene();
        ASSERT_NE(running, nullptr);
        auto chooser = std::dynamic_pointer_cast<SelectUserLayer>(running->getChildByTag(SelectUserLayer::LayerTag));
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->getTitle(), SelectUserLayer::ChangeLearnerTitle);
        EXPECT_TRUE(chooser->getCanDeleteStudents());
        EXPECT_FALSE(chooser->getExceptStudentId().has_value());
        // The back button goes back to the menu.
        chooser->onQuitClicked(nullptr);
        director().applyPendingSceneChange();
        EXPECT_EQ(director().getRunningScene().get(), home->getParent());
    }
}

} // namespace
} // namespace quorvane
