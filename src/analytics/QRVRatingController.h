#pragma once
// Decides when to ask for an in-app store review: after a level of three
// stars or more, from the fifth launch of this version on, once per
// version. Keeps the per-version run count and asked flag in the user
// defaults and reports each decision through the callback it was last
// given (borrowed; nothing is reported without one). One instance, made on
// first use; main thread.
#include <memory>
#include <string>

#include "analytics/RatingCallback.h"
#include "analytics/ReviewPlatform.h"
#include "platform/foundation/ServiceSlot.h"

namespace quorvane {

class QRVRatingController {
public:
    static constexpr const char* kNumberOfRunsKey = "NumberOfRuns";
    static constexpr const char* kAskedForRatingKey = "AskedForRating";
    static constexpr const char* kKeyFormatSeparator = "_";
    static constexpr int kMinRunCount = 4; // more than this many launches
    static constexpr int kMinStars = 3;

    static constexpr const char* kRatingCategory = "Rating";
    static constexpr const char* kConditionsMetAction = "RatingConditionsMet";
    static constexpr const char* kInAppRatingPromptAction = "RatingInAppRatingPrompt";
    static constexpr const char* kFeatureNotSupportedAction = "RatingConditionsMetFeatureNotSupported";
    static constexpr const char* kConditionsNotMetAction = "RatingConditionsNotMet";

    static QRVRatingController& getInstance();

    bool initialize();
    void incrementRunCount();
    int getRunCount() const;
    // Built for the current version at each call.
    std::string getRunCountKey() const;
    std::string getHaveAskedForRatingKey() const;
    bool isMinRunCountMet() const;
    bool haveAskedForRating() const;
    void setAskedForRating();
    bool shouldShowInAppRatingPrompt(int stars) const;
    void logAnalyticsEvent(const std::string& category, const std::string& action, const std::string& label);
    void logAnalyticsMoveToScreen(const std::string& name);
    // True when the review request was made; keeps the callback for later reports.
    bool askForInAppRatingIfPossible(int stars, rating::RatingCallback* callback);

    // The system's review request (StoreReview, installed at start-up).
    static inline ServiceSlot<std::shared_ptr<rating::ReviewPlatform>> reviewPlatform;

private:
    QRVRatingController() = default;
    static std::string versionKey(const char* name);

    rating::RatingCallback* callback = nullptr;
};

} // namespace quorvane
