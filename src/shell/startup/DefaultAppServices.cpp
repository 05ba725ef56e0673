#include "shell/startup/DefaultAppServices.h"

#include <spdlog/spdlog.h>

#include "configuration/AppConfiguration.h"
#include "data/model/CoreDataStore.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/Session.h"
#include "platform/app/AlertView.h"
#include "platform/engine/Director.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/TextureCache.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ManagedObjectContext.h"
#include "shell/screens/ScreenRegistry.h"
#include "shell/startup/EventTracker.h"
#include "shell/startup/FullDiskAlert.h"
#include "shell/startup/LaunchHooks.h"
#include "shell/startup/SharedLearnerImport.h"

namespace quorvane {

DefaultAppServices::DefaultAppServices(EngineRunner::Options engineOptions) : runner(std::move(engineOptions))
{}

void DefaultAppServices::startTracking()
{
    EventTracker::defaultTracker().startTracking();
}

bool DefaultAppServices::createWindow()
{
    return runner.createBackend();
}

bool DefaultAppServices::openStore()
{
    FullDiskAlert::install();
    CoreDataStore& store = CoreDataStore::defaultStore();
    store.bootstrapPersistantStoreIfRequired(false);
    if (store.isMigrationNeeded()) {
        store.migrate();
    }
    // Opens the store now rather than at the first screen's first fetch.
    CoreDataStore::mainQueueContext();
    if (!store.isStoreInUse()) {
        // The store may have lost a learner the settings still name (a kill
        // between a removal's save and the settings' write, a copy put
        // back), or the settings may come from another store: every screen
        // reads the learner from them.
        Session::getSharedInstance().keepToTheStore();
        return true;
    }
    EngineRunner::tellUserOfFailure(std::string(CoreDataStore::kStoreInUseMessage) + " ("
                                        + store.persistentStoreURL()[0].string() + ")",
                                    runner.isHeadless());
    return false;
}

void DefaultAppServices::runVersionMigrations()
{
    if (const auto& hook = LaunchHooks::shared().runVersionMigrations) {
        hook();
    } else {
        spdlog::debug("No version migrations are installed");
    }
}

void DefaultAppServices::configureDirector(std::weak_ptr<DirectorDelegate> delegate)
{
    // The window as its view, 30 frames a second.
    runner.setUpDirector();
    Director::getSharedInstance().setDelegate(std::move(delegate));
    // Alerts raised so far (the store's) wait for the first screen; later
    // ones show at once.
    AlertView::presentAlertCenterAlerts();
}

void DefaultAppServices::createTextureCache()
{
    TextureCache::getSharedInstance();
}

void DefaultAppServices::loadSharedLearners(std::function<void()> goHome)
{
    SharedLearnerImport(std::move(goHome)).run();
}

bool DefaultAppServices::isFirstLaunch()
{
    return configuration::AppConfiguration::getInstance().isFirstLaunch();
}

void DefaultAppServices::onSettingsRefreshed(std::function<void()> block)
{
    ServerSettings::sharedInstance().onSettingsRefreshed(block);
}

void DefaultAppServices::showScreen(const std::string& name, bool replaceAll)
{
    auto scene = ScreenRegistry::registry.create(name);
    if (!scene) {
        spdlog::error("No screen named {} is registered", name);
        scene = EngineRunner::createPlaceholderScene();
    }
    Director& director = Director::getSharedInstance();
    if (replaceAll) {
        director.end();
        director.runWithScene(std::move(scene));
    } else {
        director.pushScene(std::move(scene));
    }
}

// A desktop has no silent switch: voice-overs follow the game's own sound
// switch alone.
void DefaultAppServices::startMuteSwitchDetector()
{
    spdlog::debug("No silent switch on this platform");
}

// Nothing on this platform sends badge, sound or alert notifications.
void DefaultAppServices::registerForNotifications()
{
    spdlog::debug("No notification service on this platform");
}

int DefaultAppServices::runMainLoop(std::weak_ptr<ApplicationLifecycleListener> listener)
{
    runner.setLifecycleListener(std::move(listener));
    return runner.run();
}

void DefaultAppServices::saveStore()
{
    // A failed save at the end of a run is only logged: nothing can be done.
    std::string error;
    if (!CoreDataStore::mainQueueContext()->save(&error)) {
        spdlog::warn("The store could not be saved at termination: {}", error);
    }
    // A clean exit: what is saved now is what a damaged store goes back to.
    CoreDataStore::defaultStore().keepLastGoodCopy();
}

void DefaultAppServices::incrementAppUsage()
{
    configuration::AppConfiguration::getInstance().incrementAppUsage();
}

void DefaultAppServices::synchronizeSettings()
{
    UserDefaults::standardUserDefaults().synchronize();
}

void DefaultAppServices::sendProgressReports()
{
    if (const auto& hook = LaunchHooks::shared().sendProgressReports) {
        hook();
    }
}

} // namespace quorvane
