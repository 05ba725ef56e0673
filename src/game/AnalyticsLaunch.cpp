/*
 * Fills install points owned by other folders with analytics and rating behaviour: three launch
 * hooks, the rating controller's review platform, the rating callback's screen logger and
 * store-page opener, and the result layer's rating prompt. Nothing runs at registration, and each
 * lambda runs only when its owner calls it. The remote-settings source is chosen separately, in
 * its own call.
 */
#include "game/AnalyticsLaunch.h"

#include <memory>

#include <spdlog/spdlog.h>

#include "analytics/Analytics.h"
#include "analytics/Logger_Apple.h"
#include "analytics/NWCallback.h"
#include "analytics/QRVRatingController.h"
#include "analytics/RatingPlugin.h"
#include "analytics/ReviewPlatform.h"
#include "menus/DefaultResultLayer.h"
#include "parents/DeploymentSettings.h"
#include "platform/app/StoreReview.h"
#include "platform/engine/Director.h"
#include "platform/services/TagManager.h"
#include "shell/startup/AppController.h"
#include "shell/startup/EventTracker.h"
#include "shell/startup/LaunchHooks.h"

namespace quorvane {

namespace {
// The app framework's review request, as the rating controller asks for it.
class StoreReviewPlatform : public rating::ReviewPlatform {
public:
    // The adapter holds no state and forwards both calls to the app framework's static StoreReview
    // functions.
    bool canRequestReview() const override { return StoreReview::canRequestReview(); }
    void requestReview() override { StoreReview::requestReview(); }
};
} // namespace

void AnalyticsLaunch::registerAll()
{
    LaunchHooks& hooks = LaunchHooks::shared();
    hooks.startAnalyticsCore.install([] { analytics::Analytics::getInstance().start(); });
    hooks.setPushToken.install([](const std::vector<std::uint8_t>& token) { Logger_Apple::setPushToken(token); });
    hooks.incrementRatingRunCount.install([] { rating::RatingPlugin::getInstance().incrementRunCount(); });

    QRVRatingController::reviewPlatform.install(std::make_shared<StoreReviewPlatform>());
    NWCallback::screenLogger.install(
        [](const std::string& stage) { EventTracker::defaultTracker().logMoveToStage(stage); });
    NWCallback::storePageOpener.install([] {
        // The director's delegate is the application controller, as for the rate-us button.
        if (auto controller = std::dynamic_pointer_cast<AppController>(Director::getSharedInstance().getDelegate())) {
            controller->navigateToAppStoreForRating();
        }
    });
    DefaultResultLayer::ratingPrompt.install([](int stars) {
        // The star count is passed through along with the rating callback's shared instance, and
        // the plugin's answer is returned as it is.
        return rating::RatingPlugin::getInstance().askForInAppRatingIfPossible(stars, NWCallback::getInstance());
    });
}

void AnalyticsLaunch::setRemoteSettingsSource(const std::optional<std::string>& commandLineSource)
{
    std::optional<std::string> source = commandLineSource;
    // A command-line source wins, even an empty string, and the deployment's source is used only
    // when it is non-empty.
    if (!source) {
        if (const auto& deployment = DeploymentSettings::current(); deployment && !deployment->remoteSettings.empty()) {
            source = deployment->remoteSettings;
        }
    }
    if (source) {
        spdlog::info("Remote settings from {}", *source);
    }
    // The tag manager is told even when there is no source, while the log line above appears only
    // when there is one.
    TagManager::getInstance().setSettingsSource(source);
}

} // namespace quorvane
