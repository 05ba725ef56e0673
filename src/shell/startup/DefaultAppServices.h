#pragma once
// The application controller's real services: the analytics facade, the
// engine runner with its SDL window or headless back end, CoreDataStore,
// the configuration services, the remote settings and the screen registry.
// The controller owns it for the life of the process.
#include <memory>

#include "platform/engine/EngineRunner.h"
#include "shell/startup/AppServices.h"

namespace quorvane {

class DefaultAppServices : public AppServices {
public:
    explicit DefaultAppServices(EngineRunner::Options engineOptions);

    void startTracking() override;
    bool createWindow() override;
    bool openStore() override;
    void runVersionMigrations() override;
    void configureDirector(std::weak_ptr<DirectorDelegate> delegate) override;
    void createTextureCache() override;
    void loadSharedLearners(std::function<void()> goHome) override;
    bool isFirstLaunch() override;
    void onSettingsRefreshed(std::function<void()> block) override;
    void showScreen(const std::string& name, bool replaceAll) override;
    void startMuteSwitchDetector() override;
    void registerForNotifications() override;
    int runMainLoop(std::weak_ptr<ApplicationLifecycleListener> listener) override;

    void saveStore() override;
    void incrementAppUsage() override;
    void synchronizeSettings() override;
    void sendProgressReports() override;

private:
    EngineRunner runner;
};

} // namespace quorvane
