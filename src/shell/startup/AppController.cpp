/*
 * Drives the application. run() performs the launch sequence and, if it succeeds, hands the engine
 * loop to the services with a weak pointer back to this controller, which then receives the
 * lifecycle callbacks. The first screen is shown only from a main-queue job queued when the remote
 * settings answer. Later returns to the foreground reload the shared learner list, whose callback
 * can replace the running screen with home. pausedOnResign pairs the director's pause with its
 * resume, and productPagePresented marks when a store page covers the director.
 */
#include "shell/startup/AppController.h"

#include <spdlog/spdlog.h>

#include "data/names/EventNames.h"
#include "data/settings/ServerSettings.h"
#include "data/util/QuorvaneUtil.h"
#include "platform/app/StoreReview.h"
#include "platform/engine/Director.h"
#include "platform/engine/RunLoop.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/startup/AppServices.h"
#include "shell/startup/EventTracker.h"

namespace quorvane {

namespace {
// No window, or the store in use by another program.
constexpr int kExitNoLaunch = 1;
} // namespace

std::shared_ptr<AppController> AppController::create(std::shared_ptr<AppServices> services,
                                                     std::optional<std::string> firstScreen)
{
    // Built through make_shared so that weak_from_this() in the launch and lifecycle methods
    // yields a live pointer; on an object not owned by a shared_ptr it would be empty.
    return std::make_shared<AppController>(std::move(services), std::move(firstScreen));
}

AppController::AppController(std::shared_ptr<AppServices> appServices, std::optional<std::string> screen)
    : services(std::move(appServices)), firstScreen(std::move(screen))
{}

int AppController::run()
{
    if (!didFinishLaunching()) {
        return kExitNoLaunch;
    }
    // The loop gets a weak pointer, so it does not keep the controller alive.
    return services->runMainLoop(weak_from_this());
}

bool AppController::didFinishLaunching()
{
    // Logging, analytics, crash reports, remote settings and reachability run
    // before anything else happens.
    services->startTracking();
    // Each failure ends the launch at once, so the store is never opened without a window and
    // nothing later runs without the store.
    if (!services->createWindow()) {
        return false;
    }
    if (!services->openStore()) {
        return false;
    }
    services->runVersionMigrations();
    services->configureDirector(weak_from_this());
    services->createTextureCache();
    loadQuorvaneConfigurations();
    if (services->isFirstLaunch()) {
        postRaiseEvent(kFirstLaunchEvent);
    }
    // No screen before the remote settings have answered once; the screen is
    // shown by a main-queue job, after this sequence has returned.
    std::weak_ptr<AppController> weak = weak_from_this();
    services->onSettingsRefreshed([weak] {
        MainQueue::getSharedInstance().async([weak] {
            if (auto self = weak.lock()) {
                self->showFirstScreen();
            }
        });
    });
    services->startMuteSwitchDetector();
    services->registerForNotifications();
    return true;
}

void AppController::showFirstScreen()
{
    services->showScreen(firstScreen.value_or(kHomeScreen), false);
}

void AppController::applicationWillResignActive()
{
    Director& director = Director::getSharedInstance();
    // Nothing is paused while a store page covers the director or while it is already paused.
    // pausedOnResign then stays false, so becoming active will not resume a pause this class did
    // not make.
    if (!isDirectorVisible() || director.isPaused()) {
        return;
    }
    director.pause();
    pausedOnResign = true;
}

void AppController::applicationDidBecomeActive()
{
    EventTracker& tracker = EventTracker::defaultTracker();
    tracker.logMoveToStage(kActiveStage);
    tracker.onBecomeActive();
    sendProgressReport();
    // Resumes only a pause made on resign.
    if (isDirectorVisible() && pausedOnResign) {
        Director::getSharedInstance().resume();
        pausedOnResign = false;
    }
}

void AppController::applicationDidEnterBackground()
{
    Director::getSharedInstance().stopAnimation();
    spdlog::warn("Removing Scheduled selectors so that we do not get an error when the selector is triggered!");
    // Drops pending delayed calls aimed at this controller before the app sits in the background.
    RunLoop::getSharedInstance().cancelPreviousPerformRequests(weak_from_this());
    EventTracker::defaultTracker().logMoveToStage(kBackgroundStage);
    // The process may be ended in the background without another word.
    services->synchronizeSettings();
}

void AppController::applicationWillEnterForeground()
{
    spdlog::warn("App entering willEnterForeground!");
    Director::getSharedInstance().startAnimation();
    EventTracker::defaultTracker().applicationWillEnterForeground();
    loadQuorvaneConfigurations();
    spdlog::warn("App done with willEnterForeground!");
}

void AppController::applicationWillTerminate()
{
    Director::getSharedInstance().stopAnimation();
    // The screens leave as they would on any change of screen, so what they
    // write on leaving is saved below and what they hold is let go.
    Director::getSharedInstance().end();
    services->saveStore();
    EventTracker::defaultTracker().logMoveToStage(kTerminateStage);
    services->incrementAppUsage();
    services->synchronizeSettings();
}

void AppController::applicationDidReceiveMemoryWarning()
{
    Director::getSharedInstance().purgeCachedData();
}

void AppController::loadQuorvaneConfigurations()
{
    std::weak_ptr<AppController> weak = weak_from_this();
    services->loadSharedLearners([weak] {
        if (auto self = weak.lock()) {
            self->goHomeNow();
        }
    });
}

void AppController::goHomeNow()
{
    // Nothing shown yet (the launch): the home screen comes once the settings answer.
    if (!Director::getSharedInstance().getRunningScene()) {
        return;
    }
    // Replaces every shown screen with the home screen rather than pushing it.
    services->showScreen(kHomeScreen, true);
}

void AppController::sendProgressReport()
{
    spdlog::warn("Tring to send reports now!");
    services->sendProgressReports();
}

void AppController::navigateToAppStoreForRating()
{
    const bool inAppPage = ServerSettings::sharedInstance().isInAppAppStoreDialogToBeShown();
    postRaiseEvent(kStoreOpenedForRatingEvent);
    EventTracker& tracker = EventTracker::defaultTracker();
    // The in-app store page needs the server setting, an iPad and platform support; otherwise the
    // review page opens instead. Setting productPagePresented makes isDirectorVisible false until
    // the page closes.
    if (inAppPage && QuorvaneUtil::getSharedInstance().isIpad() && StoreReview::canShowProductPage()) {
        tracker.logAnalyticsEventWithCategory(kSetupCategory, kStorePageOpenedAction, std::nullopt);
        productPagePresented = true;
        StoreReview::openStorePage(kStoreIdentifier);
        return;
    }
    tracker.logAnalyticsEventWithCategory(kSetupCategory, kStoreAppOpenedAction, std::nullopt);
    StoreReview::openWriteReviewPage(kStoreIdentifier);
}

void AppController::productViewControllerDidFinish()
{
    // Clearing the flag lets resign and become-active pause and resume the director again.
    productPagePresented = false;
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(kSetupCategory, kStorePageClosedAction, std::nullopt);
}

void AppController::postRaiseEvent(const std::string& eventName)
{
    // The event name travels in the notification's object under kEventNameKey.
    NotificationCenter::defaultCenter().postNotification(kRaiseEventNotification,
                                                         NotificationObject{{kEventNameKey, eventName}});
}

} // namespace quorvane
