/*
 * Decides whether to ask for an in-app rating from per-version counters in UserDefaults, a run
 * count and an asked flag, each key suffixed with the app's short version so a new version starts
 * afresh. askForInAppRatingIfPossible stores the caller's callback, logs whether the conditions
 * were met and, when the review platform can, requests a review and sets the flag.
 */
#include "analytics/QRVRatingController.h"

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/UserDefaults.h"

namespace quorvane {

QRVRatingController& QRVRatingController::getInstance()
{
    static QRVRatingController* instance = new QRVRatingController();
    return *instance;
}

bool QRVRatingController::initialize()
{
    // Clears the callback left by an earlier prompt; nothing else needs setting up.
    callback = nullptr;
    return true;
}

void QRVRatingController::incrementRunCount()
{
    // Read, add one, write back: e.g. a stored 3 becomes 4 under this version's key.
    UserDefaults::standardUserDefaults().setInteger(getRunCountKey(), getRunCount() + 1);
}

int QRVRatingController::getRunCount() const
{
    return static_cast<int>(UserDefaults::standardUserDefaults().integerForKey(getRunCountKey()));
}

std::string QRVRatingController::versionKey(const char* name)
{
    return std::string(name) + kKeyFormatSeparator + DeviceInfo::appInfo().shortVersion;
}

std::string QRVRatingController::getRunCountKey() const
{
    return versionKey(kNumberOfRunsKey);
}

std::string QRVRatingController::getHaveAskedForRatingKey() const
{
    return versionKey(kAskedForRatingKey);
}

bool QRVRatingController::isMinRunCountMet() const
{
    // Strictly more than kMinRunCount runs are needed; a count equal to it is not enough.
    return getRunCount() > kMinRunCount;
}

bool QRVRatingController::haveAskedForRating() const
{
    return UserDefaults::standardUserDefaults().boolForKey(getHaveAskedForRatingKey());
}

void QRVRatingController::setAskedForRating()
{
    UserDefaults::standardUserDefaults().setBool(getHaveAskedForRatingKey(), true);
}

bool QRVRatingController::shouldShowInAppRatingPrompt(int stars) const
{
    // Too few stars ends the check before any defaults are read.
    if (stars < kMinStars) {
        return false;
    }
    return isMinRunCountMet() && !haveAskedForRating();
}

void QRVRatingController::logAnalyticsEvent(const std::string& category, const std::string& action,
                                            const std::string& label)
{
    // Without a callback the events are dropped.
    if (callback) {
        callback->logEvent(category, action, label);
    }
}

void QRVRatingController::logAnalyticsMoveToScreen(const std::string& name)
{
    if (callback) {
        callback->logScreen(name);
    }
}

bool QRVRatingController::askForInAppRatingIfPossible(int stars, rating::RatingCallback* ratingCallback)
{
    // Kept for the later logging calls; a null callback silences them.
    callback = ratingCallback;
    if (!shouldShowInAppRatingPrompt(stars)) {
        logAnalyticsEvent(kRatingCategory, kConditionsNotMetAction, "");
        return false;
    }
    logAnalyticsEvent(kRatingCategory, kConditionsMetAction, "");
    const auto& platform = reviewPlatform.get();
    if (platform && platform->canRequestReview()) {
        logAnalyticsEvent(kRatingCategory, kInAppRatingPromptAction, "");
        platform->requestReview();
        // Set whether or not the system shows its sheet: it decides, we ask once.
        setAskedForRating();
        return true;
    }
    // Left unset, so the next good level asks again.
    logAnalyticsEvent(kRatingCategory, kFeatureNotSupportedAction, "");
    return false;
}

} // namespace quorvane
