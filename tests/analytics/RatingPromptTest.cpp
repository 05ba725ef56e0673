/*
 * Tests the in-app rating rule through the rating plugin. Launches are counted per app version in
 * user defaults. A request after a level asks the installed review platform only when the level
 * earned at least 3 stars, more than 4 launches were counted and no ask was recorded for this
 * version. A recording callback captures the logged events, and a counting platform stands in for
 * the system review request. The version is swapped through DeviceInfo's sources, which changes
 * the defaults keys holding the count and the asked flag.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/QRVRatingController.h"
#include "analytics/RatingPlugin.h"
#include "analytics/ReviewPlatform.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestEnvironment.h"

namespace quorvane {
namespace {

class RecordingCallback : public rating::RatingCallback {
public:
    void logEvent(const std::string& category, const std::string& action, const std::string& label) override
    {
        // Stored as category/action/label; the rating events carry an empty label, so each ends in
        // a slash.
        events.push_back(category + "/" + action + "/" + label);
    }
    void logScreen(const std::string&) override {}
    void navigateToAppStoreForRating() override {}

    std::vector<std::string> events;
};

class CountingPlatform : public rating::ReviewPlatform {
public:
    explicit CountingPlatform(bool canRequest) : supported(canRequest) {}
    bool canRequestReview() const override { return supported; }
    void requestReview() override { ++requests; }

    bool supported;
    int requests = 0;
};

class RatingPromptTest : public TestEnvironment {
protected:
    void SetUp() override
    {
        TestEnvironment::SetUp();
        // Every test starts on version 2.0, so counts and the asked flag live under keys ending in
        // _2.0.
        useVersion("2.0");
    }
    void TearDown() override
    {
        // The platform slot and device sources are process-wide, so both are reset for the next
        // test.
        QRVRatingController::reviewPlatform.install(nullptr);
        DeviceInfo::resetSources();
        TestEnvironment::TearDown();
    }

    static void useVersion(const std::string& version)
    {
        DeviceInfo::Sources sources;
        // Starts from the built-in app info and changes only the short version.
        DeviceInfo::AppInfo app = DeviceInfo::builtInAppInfo();
        app.shortVersion = version;
        sources.appInfo = app;
        DeviceInfo::setSources(sources);
    }

    static void launches(int count)
    {
        for (int i = 0; i < count; ++i) {
            rating::RatingPlugin::getInstance().incrementRunCount();
        }
    }
};

TEST_F(RatingPromptTest, AsksOnlyAfterAGoodLevelFromTheFifthLaunchOncePerVersion)
{
    // Covers every mix of the four inputs at the edges: 2 and 3 stars around the 3-star limit, 4
    // and 5 runs around the more-than-4 limit.
    for (int stars : {2, 3}) {
        for (int runs : {4, 5}) {
            for (bool asked : {false, true}) {
                for (bool supported : {false, true}) {
                    SCOPED_TRACE("stars " + std::to_string(stars) + " runs " + std::to_string(runs) + " asked "
                                 + std::to_string(asked) + " supported " + std::to_string(supported));
                    // Clearing both keys on each pass keeps launches and asks from piling up
                    // across combinations.
                    UserDefaults::standardUserDefaults().removeObjectForKey("NumberOfRuns_2.0");
                    UserDefaults::standardUserDefaults().removeObjectForKey("AskedForRating_2.0");
                    launches(runs);
                    if (asked) {
                        QRVRatingController::getInstance().setAskedForRating();
                    }
                    auto platform = std::make_shared<CountingPlatform>(supported);
                    QRVRatingController::reviewPlatform.install(platform);
                    RecordingCallback callback;

                    const bool made = rating::RatingPlugin::getInstance().askForInAppRatingIfPossible(stars, &callback);

                    // Example: 3 stars, 5 runs, not asked and supported gives Met then Prompt, one
                    // request and the flag set; with supported false it still logs Met but
                    // requests nothing.
                    const bool conditions = stars >= 3 && runs > 4 && !asked;
                    std::vector<std::string> expected;
                    if (!conditions) {
                        expected = {"Rating/RatingConditionsNotMet/"};
                    } else if (supported) {
                        expected = {"Rating/RatingConditionsMet/", "Rating/RatingInAppRatingPrompt/"};
                    } else {
                        expected = {"Rating/RatingConditionsMet/", "Rating/RatingConditionsMetFeatureNotSupported/"};
                    }
                    EXPECT_EQ(made, conditions && supported);
                    EXPECT_EQ(callback.events, expected);
                    EXPECT_EQ(platform->requests, made ? 1 : 0);
                    // The flag stays set if it was set before, and is newly set only by a request
                    // that was made.
                    EXPECT_EQ(UserDefaults::standardUserDefaults().boolForKey("AskedForRating_2.0"), asked || made);
                }
            }
        }
    }
}

TEST_F(RatingPromptTest, ANewVersionCountsItsOwnLaunchesAndMayAskAgain)
{
    QRVRatingController::reviewPlatform.install(std::make_shared<CountingPlatform>(true));
    launches(5);
    RecordingCallback callback;
    EXPECT_TRUE(rating::RatingPlugin::getInstance().askForInAppRatingIfPossible(3, &callback));
    // The first request set the asked flag for 2.0.
    EXPECT_FALSE(rating::RatingPlugin::getInstance().askForInAppRatingIfPossible(3, &callback)) << "asked already";

    useVersion("2.1");
    EXPECT_EQ(QRVRatingController::getInstance().getRunCountKey(), "NumberOfRuns_2.1");
    // Four launches of 2.1 are not enough, even though 2.0 had already counted five.
    launches(4);
    EXPECT_FALSE(rating::RatingPlugin::getInstance().askForInAppRatingIfPossible(3, &callback));
    launches(1);
    EXPECT_TRUE(rating::RatingPlugin::getInstance().askForInAppRatingIfPossible(5, &callback));
    // The older version's count is left untouched.
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey("NumberOfRuns_2.0"), 5);
}

TEST_F(RatingPromptTest, WithoutACallbackTheRuleStillRunsSilently)
{
    auto platform = std::make_shared<CountingPlatform>(true);
    QRVRatingController::reviewPlatform.install(platform);
    launches(5);
    // A null callback only silences the events; the request is still made.
    EXPECT_TRUE(rating::RatingPlugin::getInstance().askForInAppRatingIfPossible(4, nullptr));
    EXPECT_EQ(platform->requests, 1);
}

TEST_F(RatingPromptTest, WithoutAReviewPlatformTheFeatureCountsAsNotSupported)
{
    launches(5);
    RecordingCallback callback;
    EXPECT_FALSE(rating::RatingPlugin::getInstance().askForInAppRatingIfPossible(3, &callback));
    EXPECT_EQ(callback.events.back(), "Rating/RatingConditionsMetFeatureNotSupported/");
    // A missing platform records no ask, so a later request on this version could still prompt.
    EXPECT_FALSE(QRVRatingController::getInstance().haveAskedForRating());
}

} // namespace
} // namespace quorvane
