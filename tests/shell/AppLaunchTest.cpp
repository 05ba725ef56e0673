// The whole launch with the real services: a headless run from a fresh data
// folder to the home screen and back out, twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ShellTest.h"
#include "configuration/ConfigurationKeys.h"
#include "data/model/CoreDataStore.h"
#include "data/names/EventNames.h"
#include "platform/engine/Image.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/NetworkReachabilityManager.h"
#include "platform/services/ServiceLog.h"
#include "platform/services/WebAnalyticsService.h"
#include "shell/screens/HomePlaceholderLayer.h"
#include "shell/startup/AppController.h"
#include "shell/startup/DefaultAppServices.h"
#include "shell/startup/EventTracker.h"
#include "shell/startup/LaunchHooks.h"
#include "support/LogCapture.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Each test gets its own bundle and documents folders from ShellTest, and the real
// DefaultAppServices run headless against them.
class AppLaunchTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Copies the seed store the build produced into this test's bundle, so the launch finds it
        // at the same relative path.
        const fs::path seed =
            fs::path(QUORVANE_TEST_BUNDLE) / CoreDataStore::kSeedFolder / CoreDataStore::kStoreFileName;
        ASSERT_TRUE(fs::exists(seed)) << "the build makes the seed store";
        fs::create_directories(bundle / CoreDataStore::kSeedFolder);
        fs::copy_file(seed, bundle / CoreDataStore::kSeedFolder / CoreDataStore::kStoreFileName);
        // The home placeholder needs its background image written and its scene registered under
        // its screen name before the launch can show it.
        writeWebp(HomePlaceholderLayer::BackgroundImage, 200, 150, Color::fromBytes(90, 190, 90));
        ScreenRegistry::registry.add(HomePlaceholderLayer::ScreenName, &HomePlaceholderLayer::scene);
        resetServices();
    }

    void TearDown() override
    {
        resetServices();
        ShellTest::TearDown();
    }

    // Drops the shared tracker, reachability manager, store, alerts and launch hooks so each run
    // starts as a fresh process would.
    static void resetServices()
    {
        EventTracker::resetDefaultTrackerForTesting();
        NetworkReachabilityManager::resetSharedManagerForTesting();
        CoreDataStore::resetDefaultStoreForTesting();
        AlertCenter::defaultCenter().resetForTesting();
        LaunchHooks::resetForTesting();
    }

    // One run of the game for `seconds` of game time; its exit code.
    int runGame(double seconds)
    {
        EngineRunner::Options options;
        options.headless = true;
        options.seconds = seconds;
        // The run saves a screenshot to this path; the test reads the image's width afterwards.
        options.screenshot = temporaryDirectory() / "home.png";
        auto controller = AppController::create(std::make_shared<DefaultAppServices>(options));
        return controller->run();
    }

    // What a new process would find: the services forgotten, the settings
    // read again from the disk.
    void relaunch()
    {
        resetServices();
        // The director and the user defaults are reset too, so the next read of the settings comes
        // from disk rather than memory.
        Director::resetSharedInstance();
        UserDefaults::resetStandardForTesting();
    }

    std::vector<std::string> stagesSent() const
    {
        std::vector<std::string> stages;
        // Only the app tracker's screen views are kept, giving the stages in the order they were
        // sent.
        for (const auto& hit : testing::readServiceLogOf(WebAnalyticsService::kServiceName)) {
            if (hit["event"] == "screenview" && hit["tracker"] == EventTracker::kAppTrackerName) {
                stages.push_back(hit["fields"]["screenName"]);
            }
        }
        return stages;
    }
};

TEST_F(AppLaunchTest, AFreshRunShowsHomeAndEndsWithTheStoreSavedAndTheRunCounted)
{
    std::vector<std::string> events;
    NotificationCenter::defaultCenter().addObserver(
        kRaiseEventNotification, [&](const Notification& note) { events.push_back(note.object->at("EventName")); });

    std::vector<std::string> logged;
    {
        // The capture lives only for the run, and its lines are copied out before it ends.
        test::LogCapture log;
        ASSERT_EQ(runGame(1.0), 0);
        logged = log.lines();
    }
    const std::string entered = std::string("with name: ") + HomePlaceholderLayer::ScreenName;
    // A logged line starting with "ENTERING the scene" and naming the home placeholder shows that
    // home was entered.
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const std::string& line) {
        return line.rfind("ENTERING the scene", 0) == 0 && line.find(entered) != std::string::npos;
    }));
    // Terminating lets the screens leave, as any change of screen would.
    EXPECT_EQ(director().getRunningScene(), nullptr);
    // Termination puts the frame interval back at its default.
    EXPECT_EQ(director().getAnimationInterval(), Director::kDefaultAnimationInterval);
    EXPECT_TRUE(fs::exists(documentsDirectory() / CoreDataStore::kStoreFileName));
    EXPECT_EQ(events, std::vector<std::string>{kFirstLaunchEvent});
    // A fresh run reports exactly two stages: active at launch, terminate on exit.
    EXPECT_EQ(stagesSent(), (std::vector<std::string>{AppController::kActiveStage, AppController::kTerminateStage}));
    auto shot = Image::loadFile(temporaryDirectory() / "home.png");
    ASSERT_TRUE(shot);
    // The shot is 1024 pixels wide, not the 200 of the background written in SetUp.
    EXPECT_EQ(shot->getWidth(), 1024);

    // The counter reached the disk: the next process sees a counted run.
    relaunch();
    // The usage counter is stored as text: one finished run gives "1", and after the second run it
    // reads "2".
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(configuration::ConfigurationKeys::appUsage), "1");
    events.clear();
    ASSERT_EQ(runGame(0.5), 0);
    EXPECT_TRUE(events.empty()) << "no First Launch once a run has been counted";
    relaunch();
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(configuration::ConfigurationKeys::appUsage), "2");
}

} // namespace
} // namespace quorvane
