/*
 * Stands in for the startup services so a test can check the exact order of startup calls: each
 * override appends its own name to trace, and the test compares that vector with an expected list.
 * Overrides that receive a callback or a listener only store it. The test then decides when a
 * deferred step, such as the settings block or going home, runs by invoking the stored function
 * itself.
 */
#pragma once
// Application services for controller tests: every call is written to a
// trace, the remote settings' block is held until the test answers, and the
// first-launch state and the window are what the test sets.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ApplicationLifecycleListener.h"
#include "platform/engine/DirectorDelegate.h"
#include "shell/startup/AppServices.h"

namespace quorvane {

class FakeAppServices : public AppServices {
public:
    void startTracking() override { trace.push_back("startTracking"); }
    // Returns the flag set by the test, so a test can make window creation fail and check which
    // steps still follow.
    bool createWindow() override
    {
        trace.push_back("createWindow");
        return windowAvailable;
    }
    bool openStore() override
    {
        trace.push_back("openStore");
        return storeAvailable;
    }
    void runVersionMigrations() override { trace.push_back("runVersionMigrations"); }
    void configureDirector(std::weak_ptr<DirectorDelegate> newDelegate) override
    {
        trace.push_back("configureDirector");
        delegate = std::move(newDelegate);
    }
    void createTextureCache() override { trace.push_back("createTextureCache"); }
    void loadSharedLearners(std::function<void()> goHome) override
    {
        trace.push_back("loadSharedLearners");
        // Kept rather than called, so the test can check the trace before going home and after.
        lastGoHome = std::move(goHome);
    }
    bool isFirstLaunch() override
    {
        trace.push_back("isFirstLaunch");
        return firstLaunch;
    }
    void onSettingsRefreshed(std::function<void()> block) override
    {
        trace.push_back("onSettingsRefreshed");
        settingsBlock = std::move(block);
    }
    void showScreen(const std::string& name, bool replaceAll) override
    {
        // The mode becomes a prefix: a screen named X is traced as "replaceWith X" when replaceAll
        // is true, else as "show X".
        trace.push_back(std::string(replaceAll ? "replaceWith " : "show ") + name);
    }
    void startMuteSwitchDetector() override { trace.push_back("startMuteSwitchDetector"); }
    void registerForNotifications() override { trace.push_back("registerForNotifications"); }
    // Returns 0 at once instead of blocking. The stored weak listener gives the test the lifecycle
    // listener afterwards without the fake keeping it alive.
    int runMainLoop(std::weak_ptr<ApplicationLifecycleListener> newListener) override
    {
        trace.push_back("runMainLoop");
        listener = std::move(newListener);
        return 0;
    }
    void saveStore() override { trace.push_back("saveStore"); }
    void incrementAppUsage() override { trace.push_back("incrementAppUsage"); }
    void synchronizeSettings() override { trace.push_back("synchronizeSettings"); }
    void sendProgressReports() override { trace.push_back("sendProgressReports"); }

    std::vector<std::string> trace;
    bool windowAvailable = true;
    bool storeAvailable = true;
    bool firstLaunch = true;
    // Empty until onSettingsRefreshed runs; calling an empty std::function throws
    // std::bad_function_call.
    std::function<void()> settingsBlock;
    std::function<void()> lastGoHome;
    std::weak_ptr<DirectorDelegate> delegate;
    std::weak_ptr<ApplicationLifecycleListener> listener;
};

} // namespace quorvane
