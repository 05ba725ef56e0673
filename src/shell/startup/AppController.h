#pragma once
// The application: on launch it starts the services in a fixed order
// (analytics facade, window, object store and data migrations, director at
// 30 frames a second, the learner list shared with sibling apps, "First
// Launch") and shows the home screen once the remote settings have answered.
// Afterwards it turns the lifecycle into director pause, resume, stop and
// start, analytics stages, the weekly report run and the app-usage count.
// main() makes one and runs it; screens reach it as the director's delegate.
#include <memory>
#include <optional>
#include <string>

#include "data/names/ScreenNames.h"
#include "platform/engine/ApplicationLifecycleListener.h"
#include "platform/engine/DirectorDelegate.h"

namespace quorvane {

class AppServices;

class AppController : public DirectorDelegate,
                      public ApplicationLifecycleListener,
                      public std::enable_shared_from_this<AppController> {
public:
    static constexpr const char* kHomeScreen = ScreenNames::Home;
    // Analytics names this class alone sends; the shared ones (its events,
    // kSetupCategory) are in data/names/EventNames.h.
    static constexpr const char* kActiveStage = "Active";
    static constexpr const char* kBackgroundStage = "Background";
    static constexpr const char* kTerminateStage = "AppTerminate";
    static constexpr const char* kStorePageOpenedAction = "AppStoreOpenedForRating";
    static constexpr const char* kStoreAppOpenedAction = "AppStoreAppOpenedForRating";
    static constexpr const char* kStorePageClosedAction = "AppStoreClosedForRating";
    // The game's identifier in the app store.
    static constexpr const char* kStoreIdentifier = "1000000002";

    // `firstScreen`: the registered screen to show first instead of the home
    // screen (the command line's --screen).
    static std::shared_ptr<AppController> create(std::shared_ptr<AppServices> services,
                                                 std::optional<std::string> firstScreen = std::nullopt);

    // The launch, then the engine loop until the game ends; the exit code.
    int run();
    // The launch sequence; false when no window could be opened or the
    // store is in use by another program.
    bool didFinishLaunching();

    void applicationWillResignActive() override;
    void applicationDidBecomeActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;
    void applicationDidReceiveMemoryWarning() override;

    // Imports the shared learner list (launch and every return to the foreground).
    void loadQuorvaneConfigurations();
    // The automatic weekly run of the progress reports.
    void sendProgressReport();
    // Opens the store's page for a written review (the rate-us choice).
    void navigateToAppStoreForRating();
    // The in-game store page was closed.
    void productViewControllerDidFinish();
    // No platform page covers the director.
    bool isDirectorVisible() const { return !productPagePresented; }

    AppController(std::shared_ptr<AppServices> services, std::optional<std::string> firstScreen);

private:
    void postRaiseEvent(const std::string& eventName);
    void showFirstScreen();
    void goHomeNow();

    std::shared_ptr<AppServices> services;
    std::optional<std::string> firstScreen;
    // Resigning active paused the director, so becoming active resumes it; a
    // director paused before (the pause panel) stays paused.
    bool pausedOnResign = false;
    bool productPagePresented = false;
};

} // namespace quorvane
