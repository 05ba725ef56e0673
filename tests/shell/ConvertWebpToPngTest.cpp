// The install screen: it gives way to the home screen once both the 0.5 s
// conversion phase and the first-run flow have ended, in either order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "RecordingServerSettings.h"
#include "ShellTest.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/ServerSettingsFactory.h"
#include "platform/engine/ProgressBar.h"
#include "platform/engine/SceneNode.h"
#include "shell/screens/ConvertWebpToPng.h"
#include "shell/screens/ScreenRegistry.h"
#include "shell/startup/EventTracker.h"

namespace quorvane {
namespace {

// The screen runs under the real director; home is a stub scene named "home" that is counted each
// time it is made, and the first-run flow is a plain node the test ends at will.
class ConvertWebpToPngTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        EventTracker::resetDefaultTrackerForTesting();
        ServerSettingsFactory::slot.install([this] {
            auto made = std::make_unique<RecordingServerSettings>();
            settings = made.get();
            return made;
        });
        ServerSettings::sharedInstance();
        // Registered under the screen's home name so the screen's hand-off builds this stub;
        // homesMade checks that it is built only once.
        ScreenRegistry::registry.add(ConvertWebpToPng::HomeScreenName, [this] {
            ++homesMade;
            auto home = SceneNode::create();
            home->setName("home");
            return home;
        });
    }

    void TearDown() override
    {
        // Cleared so a flow installed in one test does not reach the next.
        ConvertWebpToPng::firstRunFlowFactory.install(nullptr);
        EventTracker::resetDefaultTrackerForTesting();
        ShellTest::TearDown();
    }

    // A first-run flow that ends when the test says.
    void installFlow()
    {
        // The factory keeps the exit callback and the node it returns, so a test can end the flow
        // and check where the node was attached.
        ConvertWebpToPng::firstRunFlowFactory.install([this](std::function<void()> onExit) {
            endFlow = std::move(onExit);
            flow = Node::create();
            return flow;
        });
    }

    std::shared_ptr<ConvertWebpToPng> enter()
    {
        auto scene = ConvertWebpToPng::scene();
        director().runWithScene(scene);
        // The screen sits inside the scene as the child with its screen name; the cast yields null
        // if that child is not this screen type.
        return std::dynamic_pointer_cast<ConvertWebpToPng>(scene->getChildByName(ConvertWebpToPng::ScreenName));
    }

    bool atHome() const { return Director::getSharedInstance().getRunningScene()->getName() == "home"; }

    RecordingServerSettings* settings = nullptr;
    std::function<void()> endFlow;
    std::shared_ptr<Node> flow;
    int homesMade = 0;
};

TEST_F(ConvertWebpToPngTest, AFlowEndingEarlyWaitsForTheConversionPhase)
{
    installFlow();
    auto screen = enter();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(flow->getParent(), screen.get());
    EXPECT_EQ(flow->getZOrder(), ConvertWebpToPng::FirstRunFlowZ);

    // Trace: the flow ends at 0.2 s; at 0.4 s the 0.5 s phase is still running, so home is not
    // shown; at 0.6 s both have ended and home is shown.
    step(0.2);
    endFlow();
    EXPECT_TRUE(screen->hasGuideEnded());
    step(0.2);
    EXPECT_FALSE(atHome());
    step(0.2);
    EXPECT_TRUE(screen->hasConversionsEnded());
    EXPECT_TRUE(atHome());
    EXPECT_EQ(homesMade, 1);
    // Two remote events are sent: the install first, then the end of conversion.
    EXPECT_EQ(settings->events, (std::vector<std::string>{"Setup_Install", "Setup_ConversionEnded"}));
}

TEST_F(ConvertWebpToPngTest, AFlowEndingLateMovesOnAtItsEndAndOnlyOnce)
{
    installFlow();
    auto screen = enter();
    // Three seconds is far past the 0.5 s phase, so only the flow is holding the screen.
    step(3.0);
    EXPECT_TRUE(screen->hasConversionsEnded());
    EXPECT_FALSE(atHome()) << "the first-run flow is still running";
    endFlow();
    // A second end call must not build another home.
    endFlow();
    // Two frames let the hand-off to home take effect.
    step(2 * kFrame);
    EXPECT_TRUE(atHome());
    EXPECT_EQ(homesMade, 1);
}

TEST_F(ConvertWebpToPngTest, WithoutAFirstRunFlowHomeFollowsTheConversionPhase)
{
    auto screen = enter();
    // With no factory installed, the guide counts as ended at once, so home waits only for the
    // phase: not yet at 0.4 s, shown at 0.6 s.
    EXPECT_TRUE(screen->hasGuideEnded());
    step(0.4);
    EXPECT_FALSE(atHome());
    step(0.2);
    EXPECT_TRUE(atHome());
}

TEST_F(ConvertWebpToPngTest, AFactoryGivingNoFlowCountsAsAnEndedFlow)
{
    int asked = 0;
    ConvertWebpToPng::firstRunFlowFactory.install([&asked](std::function<void()>) {
        ++asked;
        return std::shared_ptr<Node>();
    });
    auto screen = enter();
    // The factory is asked exactly once, even though it returns no node.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(screen->hasGuideEnded());
    step(0.4);
    EXPECT_FALSE(atHome());
    step(0.2);
    EXPECT_TRUE(atHome()) << "nothing is left to wait for";
    EXPECT_EQ(homesMade, 1);
}

TEST_F(ConvertWebpToPngTest, TheBarStaysAtItsStart)
{
    installFlow();
    auto screen = enter();
    // Twelve items are to be converted, yet after a full second the bar still reads 0.
    EXPECT_EQ(screen->getTotalItemsToConvert(), 12u);
    ASSERT_NE(screen->getProgressBar(), nullptr);
    EXPECT_EQ(screen->getProgressBar()->getTag(), ConvertWebpToPng::ProgressBarTag);
    step(1.0);
    EXPECT_DOUBLE_EQ(screen->getProgressBar()->getPercentage(), 0.0);
    endFlow();
    // One frame after the flow ends, the phase has long finished, so the screen is left at once.
    step(kFrame);
    EXPECT_EQ(screen->getProgressBar(), nullptr) << "the bar is released when the screen is left";
}

} // namespace
} // namespace quorvane
