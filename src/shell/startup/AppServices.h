#pragma once
// What the application controller reaches outside itself during the launch
// and the lifecycle: the analytics facade's start, the window, the object
// store, the director's set-up, the shared learner list, the remote
// settings, the first screen and the main loop. DefaultAppServices does the
// real work; tests give the controller a fake and read the order of calls.
#include <functional>
#include <memory>
#include <string>

namespace quorvane {

class ApplicationLifecycleListener;
class DirectorDelegate;

class AppServices {
public:
    virtual ~AppServices() = default;

    // --- launch, in the order the controller calls them ---
    virtual void startTracking() = 0;
    // The window and the engine's view; false when there is no display.
    virtual bool createWindow() = 0;
    // Copies the seed store when none is there, migrates its schema and
    // opens it; false (the user told why) when another program holds it, so
    // the game must end without touching it.
    virtual bool openStore() = 0;
    // The one-time data migrations of the app versions not yet run.
    virtual void runVersionMigrations() = 0;
    // 30 frames a second into the window, the delegate told of the view.
    virtual void configureDirector(std::weak_ptr<DirectorDelegate> delegate) = 0;
    virtual void createTextureCache() = 0;
    // Imports the learner list shared with sibling apps; `goHome` leaves a
    // running screen for the home screen at once.
    virtual void loadSharedLearners(std::function<void()> goHome) = 0;
    // No completed run counted yet.
    virtual bool isFirstLaunch() = 0;
    // Runs the block once the remote settings have answered.
    virtual void onSettingsRefreshed(std::function<void()> block) = 0;
    // Puts the named screen on the director (pushed, or at once with
    // `replaceAll`, leaving every screen shown before).
    virtual void showScreen(const std::string& name, bool replaceAll) = 0;
    virtual void startMuteSwitchDetector() = 0;
    virtual void registerForNotifications() = 0;
    // Runs the engine loop, telling the listener of the lifecycle; the
    // process's exit code.
    virtual int runMainLoop(std::weak_ptr<ApplicationLifecycleListener> listener) = 0;

    // --- lifecycle ---
    // Saves the store at a clean exit and keeps its last good copy.
    virtual void saveStore() = 0;
    virtual void incrementAppUsage() = 0;
    // Writes the user defaults to disk.
    virtual void synchronizeSettings() = 0;
    // The automatic weekly run of the progress reports.
    virtual void sendProgressReports() = 0;
};

} // namespace quorvane
