#include "menus/Home.h"

#include "menus/ButtonsPanelScene.h"
#include "menus/SelectUserLayer.h"

#include <gtest/gtest.h>

#include "data/accounts/StudentFacade.h"
#include "data/services/SkillProgressRules.h"
#include "data/services/SkillSummaryBootstrapper.h"
#include "equations/SkillProgress.h"
#include "platform/engine/Label.h"
#include "platform/engine/Sprite.h"
#include "shell/widgets/IconWithText.h"
#include "story/StoryPlayerTest.h"

namespace quorvane {
namespace {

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
            home->selectUserPopup(0);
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
