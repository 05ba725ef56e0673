// The first-run flow and its e-mail capture step: what a device with a
// learner and a known address sees, and the onboarding step's gate.
#include "parents/EmailCaptureLayer.h"

#include <gtest/gtest.h>

#include "OutwardPagesTest.h"
#include "configuration/AppConfiguration.h"
#include "data/model/CoreDataStore.h"
#include "data/model/Student.h"
#include "data/settings/Session.h"
#include "parents/IntroLayer.h"
#include "parents/OnboardingEmailCaptureStrategy.h"
#include "parents/SubscribeMe.h"
#include "platform/app/TextField.h"
#include "platform/engine/Label.h"

// A namespace of its own: the unity build joins this file with the others.
namespace quorvane::emailcapture {
namespace {

// Fixture for the first-run flow. Each test starts with a saved learner and a session begun for
// it. `finished` counts how often the intro's completion callback has run, so a test can check
// that the flow ended exactly once or not at all.
class EmailCaptureTest : public OutwardPagesTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the store context and the scene that `show` and
        // `step` drive come from it.
        OutwardPagesTest::SetUp();
        const auto context = CoreDataStore::mainQueueContext();
        // Learner with entity id 1, login "mia". It is saved before the session begins, so the
        // session refers to a stored learner. If the save fails, ASSERT_TRUE ends SetUp before the
        // session is started.
        auto mia = Student::createManagedObjectInContext(context);
        mia->setEntityId(1);
        mia->setLogin(std::string("mia"));
        mia->setFirstname(std::string("Mia"));
        ASSERT_TRUE(context->save());
        Session::getSharedInstance().beginSessionFor(*mia);
    }

    std::shared_ptr<IntroLayer> showIntro()
    {
        // The completion callback counts into `finished` through the captured `this`. The tests
        // read that count after stepping the scheduler.
        auto intro = IntroLayer::create([this] { ++finished; });
        show(intro);
        return intro;
    }

    // The gate, wherever the control put it (over its host).
    static std::shared_ptr<NumericParentalGateScene> gate()
    {
        // Searches depth-first from the running scene through every descendant, using `pending` as
        // a stack. It returns the first NumericParentalGateScene it meets, or null when none is on
        // screen. The tests use the null result to see that the gate has closed.
        std::vector<std::shared_ptr<Node>> pending{Director::getSharedInstance().getRunningScene()};
        while (!pending.empty()) {
            const auto node = pending.back();
            pending.pop_back();
            if (auto found = std::dynamic_pointer_cast<NumericParentalGateScene>(node)) {
                return found;
            }
            // Children are pushed after their parent is checked, so the gate is found at whatever
            // depth it was attached.
            pending.insert(pending.end(), node->getChildren().begin(), node->getChildren().end());
        }
        return nullptr;
    }

    void tapGateKey(const NumericParentalGateScene& shownGate, std::int64_t tag)
    {
        // Looks up the key by its tag among the gate's children. A missing key fails with the tag
        // printed, and the assertion only returns from this helper.
        auto key = shownGate.getChildByTag(tag);
        ASSERT_NE(key, nullptr) << tag;
        // The key's position is in the gate's own space, so it is converted to world space before
        // the tap.
        tapAt(shownGate.convertToWorldSpace(key->getPosition()));
    }

    int finished = 0;
};

TEST_F(EmailCaptureTest, WithALearnerAndAKnownAddressOnlyTheExitSlideIsShown)
{
    // A known address is set before the intro is built, so the flow skips both the chooser and the
    // capture step.
    configuration::AppConfiguration::getInstance().setUserEmail("parent@example.com");
    auto intro = showIntro();
    EXPECT_EQ(intro->getChildByTag(IntroLayer::kChooserTag), nullptr);
    EXPECT_EQ(intro->getChildByTag(IntroLayer::kCaptureTag), nullptr);
    // No overlay views remain: the capture step's views were never added.
    EXPECT_TRUE(OverlayWindow::getSharedInstance().getRootView()->getSubviews().empty());
    EXPECT_EQ(finished, 0) << "the slide runs first";
    // Stepping 0.05 s past kLeaveSeconds lets the exit slide finish, so the callback has run
    // exactly once when checked.
    step(IntroLayer::kLeaveSeconds + 0.05);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(intro->getParent(), nullptr);
    // The recorded stages hold exactly one entry for this flow.
    EXPECT_EQ(PageSettings::stages, (std::vector<std::string>{"EmailScreenWithMaybeLaterLink"}));
}

TEST_F(EmailCaptureTest, TheOnboardingStepAsksTheGateAndAFailedGateKeepsTheStep)
{
    // No address is configured here, so the intro shows the capture step as its child.
    auto intro = showIntro();
    auto capture = std::dynamic_pointer_cast<EmailCaptureLayer>(intro->getChildByTag(IntroLayer::kCaptureTag));
    ASSERT_NE(capture, nullptr);
    auto title = std::dynamic_pointer_cast<Label>(capture->getChildByTag(EmailCaptureLayer::kTitleTag));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), OnboardingEmailCaptureStrategy::kOnboardingTitle);
    auto control = std::dynamic_pointer_cast<SubscribeMe>(capture->getChildByTag(EmailCaptureLayer::kSubscribeMeTag));
    ASSERT_NE(control, nullptr);
    auto button = control->getSubscribeButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getLabel()->getString(), OnboardingEmailCaptureStrategy::kOnboardingButtonText);
    EXPECT_NE(control->getSkipLink(), nullptr) << "not compulsory: the parent may skip";

    // The address is typed as keyboard input through the director before the button is pressed.
    director().insertText("parent@example.com");
    // A snapshot of the stored subscriptions, taken before the first press, used to prove that a
    // closed gate stored nothing.
    const std::string before = Session::getSharedInstance().getEmailSubscriptions()->toJSONString();
    press(*button);
    auto shownGate = gate();
    ASSERT_NE(shownGate, nullptr);
    // Half a second lets the overlay fade run before the container's alpha is read.
    step(0.5);
    EXPECT_DOUBLE_EQ(control->getContainer()->getAlpha(), 0.0) << "the overlay views make way for the gate";
    // Tapping the gate's close key fails the gate.
    tapGateKey(*shownGate, NumericParentalGateScene::CloseButtonTag);
    // One second covers the gate closing and the overlay fading back to full alpha.
    step(1.0);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(intro->getChildByTag(IntroLayer::kCaptureTag), capture) << "the step stays";
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(Session::getSharedInstance().getEmailSubscriptions()->toJSONString(), before);
    EXPECT_DOUBLE_EQ(control->getContainer()->getAlpha(), 1.0);
    EXPECT_TRUE(control->isUserInteractionEnabled());

    // Passed: stored, confirmed, and once the alert goes the flow ends.
    press(*button);
    shownGate = gate();
    ASSERT_NE(shownGate, nullptr);
    step(0.5);
    // Each digit the gate asks for is tapped in order. 0 maps to ZeroKeyTag and 1 to 9 map to
    // FirstKeyTag plus digit minus one, so 3 taps FirstKeyTag + 2.
    for (int digit : shownGate->getNumbers()) {
        tapGateKey(*shownGate,
                   digit == 0 ? NumericParentalGateScene::ZeroKeyTag
                              : NumericParentalGateScene::FirstKeyTag + (digit - 1));
    }
    // Stepping 0.05 s past the gate's success delay lets the sign-up be stored before it is
    // checked.
    step(NumericParentalGateScene::SuccessDelaySeconds + 0.05);
    EXPECT_TRUE(Session::getSharedInstance().getEmailSubscriptions()->hasSubscriptions());
    // No queue here: the sign-up never left, and the parent is told so.
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{SubscribeMe::kSavedTitle}));
    dismissAlerts();
    // The wait covers the capture layer's done delay and then the intro's leave slide, with a 0.1
    // s margin.
    step(EmailCaptureLayer::kDoneDelaySeconds + IntroLayer::kLeaveSeconds + 0.1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(OverlayWindow::getSharedInstance().getRootView()->getSubviews().empty());
}

} // namespace
} // namespace quorvane::emailcapture
