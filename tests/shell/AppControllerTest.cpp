// The application controller's launch order and lifecycle, against fake
// services and the real director.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FakeAppServices.h"
#include "RecordingServerSettings.h"
#include "data/names/EventNames.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/ServerSettingsFactory.h"
#include "platform/engine/RunLoop.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/startup/AppController.h"
#include "shell/startup/EventTracker.h"
#include "support/EngineTest.h"

namespace quorvane {
namespace {

// Runs the real director under EngineTest while every outside service is a fake that appends each
// call it receives to `services->trace`, so a test checks the order of calls by comparing that
// vector.
class AppControllerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        resetServices();
        // The factory keeps a raw pointer to the settings object it hands out, so tests can read
        // the stages and events it recorded; ownership goes with the returned unique_ptr.
        ServerSettingsFactory::slot.install([this] {
            auto made = std::make_unique<RecordingServerSettings>();
            settings = made.get();
            return made;
        });
        // Asked for here so the installed factory runs and `settings` is set before any test body
        // reads it.
        ServerSettings::sharedInstance();
        services = std::make_shared<FakeAppServices>();
        // Posts join the same trace, so their place in the order shows.
        NotificationCenter::defaultCenter().addObserver(
            kRaiseEventNotification, [this](const Notification& notification) {
                // Each entry reads "post " plus the event name, which is how "post First Launch"
                // shows up between "isFirstLaunch" and "onSettingsRefreshed" in the launch trace.
                services->trace.push_back("post " + notification.object->at("EventName"));
            });
    }

    void TearDown() override
    {
        resetServices();
        EngineTest::TearDown();
    }

    // Called from both SetUp and TearDown so no tracker, factory or shared settings from one test
    // reaches the next; the factory is emptied before the shared instance is dropped.
    static void resetServices()
    {
        EventTracker::resetDefaultTrackerForTesting();
        ServerSettingsFactory::slot.install({});
        ServerSettings::resetSharedInstanceForTesting();
    }

    // Every test that uses this expects the launch to succeed; a first screen name such as
    // "ConvertWebpToPng" is handed to the controller to be shown in place of home.
    std::shared_ptr<AppController> launched(std::optional<std::string> firstScreen = std::nullopt)
    {
        auto controller = AppController::create(services, std::move(firstScreen));
        EXPECT_TRUE(controller->didFinishLaunching());
        return controller;
    }

    // The trace from the first call with that name on.
    std::vector<std::string> traceFrom(const std::string& call) const
    {
        const auto& trace = services->trace;
        // If the name never occurs, find returns end and the result is empty.
        return {std::find(trace.begin(), trace.end(), call), trace.end()};
    }

    std::shared_ptr<FakeAppServices> services;
    RecordingServerSettings* settings = nullptr;
};

TEST_F(AppControllerTest, LaunchRunsItsStepsInOrderAndShowsHomeOnlyAfterTheSettingsAnswer)
{
    auto controller = launched();
    EXPECT_EQ(services->trace,
              (std::vector<std::string>{"startTracking", "createWindow", "openStore", "runVersionMigrations",
                                        "configureDirector", "createTextureCache", "loadSharedLearners",
                                        "isFirstLaunch", "post First Launch", "onSettingsRefreshed",
                                        "startMuteSwitchDetector", "registerForNotifications"}));
    EXPECT_EQ(services->delegate.lock(), controller) << "the controller is the director's delegate";

    // Five seconds of game time pass with no answer, and still no screen is shown.
    advance(5.0);
    EXPECT_EQ(std::count(services->trace.begin(), services->trace.end(), "show Home"), 0)
        << "no screen before the remote settings answer";

    services->trace.clear();
    // The fake keeps the settings callback the controller passed in; calling it stands for the
    // remote answer arriving.
    ASSERT_TRUE(services->settingsBlock);
    services->settingsBlock();
    EXPECT_TRUE(services->trace.empty()) << "the home screen comes as a main-queue job, not inside the answer";
    runDueJobs();
    EXPECT_EQ(services->trace, std::vector<std::string>{"show Home"});
}

TEST_F(AppControllerTest, FirstLaunchIsPostedOnlyWhileNoRunHasBeenCounted)
{
    services->firstLaunch = false;
    launched();
    // rfind at position 0 is a prefix test, so any posted event at all would count.
    EXPECT_EQ(std::count_if(services->trace.begin(), services->trace.end(),
                            [](const std::string& call) { return call.rfind("post", 0) == 0; }),
              0);
}

TEST_F(AppControllerTest, TheCommandLinesScreenComesFirstInsteadOfHome)
{
    auto controller = launched("ConvertWebpToPng");
    services->settingsBlock();
    runDueJobs();
    EXPECT_EQ(services->trace.back(), "show ConvertWebpToPng");
}

TEST_F(AppControllerTest, WithoutAWindowTheLaunchStopsAndTheRunFails)
{
    // With no window, the trace stops at "createWindow" and no later step runs.
    services->windowAvailable = false;
    auto controller = AppController::create(services);
    EXPECT_NE(controller->run(), 0);
    EXPECT_EQ(services->trace, (std::vector<std::string>{"startTracking", "createWindow"}));
}

TEST_F(AppControllerTest, AStoreInUseStopsTheLaunchAndTheRunExitsWithStatus1)
{
    // The store failing to open ends the launch right after "openStore", and run returns exactly
    // 1.
    services->storeAvailable = false;
    auto controller = AppController::create(services);
    EXPECT_EQ(controller->run(), 1);
    EXPECT_EQ(services->trace, (std::vector<std::string>{"startTracking", "createWindow", "openStore"}));
}

TEST_F(AppControllerTest, RunHandsTheLoopTheControllerAsLifecycleListener)
{
    auto controller = AppController::create(services);
    // A launch that succeeds returns 0, and the last call is the main loop, which is given the
    // controller as its listener.
    EXPECT_EQ(controller->run(), 0);
    EXPECT_EQ(services->trace.back(), "runMainLoop");
    EXPECT_EQ(services->listener.lock(), controller);
}

TEST_F(AppControllerTest, LosingFocusPausesAndReturningResumes)
{
    auto controller = launched();
    // A running scene is needed so that pausing and resuming have something to act on.
    runScene();
    controller->applicationWillResignActive();
    EXPECT_TRUE(director().isPaused());
    services->trace.clear();
    controller->applicationDidBecomeActive();
    EXPECT_FALSE(director().isPaused());
    // Regaining focus sends only the progress reports and reports the active stage to the remote
    // settings.
    EXPECT_EQ(services->trace, std::vector<std::string>{"sendProgressReports"});
    EXPECT_EQ(settings->stages, std::vector<std::string>{AppController::kActiveStage});
}

TEST_F(AppControllerTest, AGamePausedUnderThePausePanelStaysPausedWhenFocusReturns)
{
    auto controller = launched();
    runScene();
    director().pause(); // the child opened the pause panel
    controller->applicationWillResignActive();
    controller->applicationDidBecomeActive();
    EXPECT_TRUE(director().isPaused()) << "only a pause made by losing focus is undone";

    director().resume(); // the child closed the panel
    controller->applicationWillResignActive();
    controller->applicationDidBecomeActive();
    EXPECT_FALSE(director().isPaused());
}

TEST_F(AppControllerTest, RateUsOpensTheStoreAppAndLeavesTheDirectorVisible)
{
    // Even with the settings allowing an in-app store page, the expected outcome below is the
    // store app opening.
    settings->inAppStorePage = true;
    auto controller = launched();
    runScene();
    controller->applicationWillResignActive();
    ASSERT_TRUE(director().isPaused());
    controller->navigateToAppStoreForRating();
    // This platform cannot show the store page inside the game: the store
    // app opens instead, so nothing covers the director.
    EXPECT_TRUE(controller->isDirectorVisible());
    EXPECT_EQ(services->trace.back(), "post Store Opened For Rating");
    EXPECT_EQ(settings->events, std::vector<std::string>{"Setup_AppStoreAppOpenedForRating"});
    controller->applicationDidBecomeActive();
    // The pause made when focus was lost is undone when focus returns.
    EXPECT_FALSE(director().isPaused());
}

TEST_F(AppControllerTest, BackgroundStopsFramesCancelsDelayedCallsAndSavesSettings)
{
    auto controller = launched();
    int fired = 0;
    // The delayed call is scheduled one second ahead with the controller as its target; going to
    // the background cancels it, so advancing two seconds never fires it.
    RunLoop::getSharedInstance().performSelectorAfterDelay(
        controller, [&] { ++fired; }, 1.0);
    services->trace.clear();
    controller->applicationWillResignActive();
    controller->applicationDidEnterBackground();
    EXPECT_FALSE(director().isAnimating());
    advance(2.0);
    EXPECT_EQ(fired, 0);
    // Backgrounding writes the settings and reports the background stage, and makes no other call.
    EXPECT_EQ(services->trace, std::vector<std::string>{"synchronizeSettings"});
    EXPECT_EQ(settings->stages, std::vector<std::string>{AppController::kBackgroundStage});

    services->trace.clear();
    // Coming back to the foreground restarts the frames and reloads the shared learners.
    controller->applicationWillEnterForeground();
    EXPECT_TRUE(director().isAnimating());
    EXPECT_EQ(services->trace, std::vector<std::string>{"loadSharedLearners"})
        << "learners changed in a sibling app meanwhile are imported again";
}

TEST_F(AppControllerTest, TerminateSavesTheStoreCountsTheRunAndWritesTheSettings)
{
    auto controller = launched();
    services->trace.clear();
    controller->applicationWillTerminate();
    EXPECT_FALSE(director().isAnimating());
    // The store is saved and the run counted before the settings are written; AppLaunchTest reads
    // that count back from disk in a later process.
    EXPECT_EQ(services->trace, (std::vector<std::string>{"saveStore", "incrementAppUsage", "synchronizeSettings"}));
    EXPECT_EQ(settings->stages, std::vector<std::string>{AppController::kTerminateStage});
}

TEST_F(AppControllerTest, GoingHomeForADeletedLearnerReplacesTheRunningScreens)
{
    auto controller = launched();
    // The fake keeps the last go-home callback the controller registered during the launch.
    ASSERT_TRUE(services->lastGoHome);
    services->trace.clear();
    services->lastGoHome();
    EXPECT_TRUE(services->trace.empty()) << "nothing is shown yet during the launch";
    runScene();
    services->lastGoHome();
    // Once a scene is running, the callback replaces it with home rather than pushing home on top.
    EXPECT_EQ(services->trace, std::vector<std::string>{"replaceWith Home"});
}

} // namespace
} // namespace quorvane
