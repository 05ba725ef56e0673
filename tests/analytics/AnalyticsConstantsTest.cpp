// The names that cross the seam to the analytics pipeline: declared once,
// low enough for every producer, and spelled as the pipeline and the sibling
// apps expect them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "analytics/AnalyticsConstants.h"
#include "data/names/EventNames.h"

namespace quorvane::analytics {
namespace {

TEST(AnalyticsConstantsTest, TheSharedNamesKeepTheirTexts)
{
    const std::pair<const char*, std::string> names[] = {
        {kRaiseEventNotification, "RaiseEvent"},
        {kUserIdentifiedByEmailNotification, "UserIdentifiedByEmail"},
        {kEventNameKey, "EventName"},
        {kStudentCreatedEvent, "StudentCreated"},
        {kFirstLaunchEvent, "First Launch"},
        {kStoreOpenedForRatingEvent, "Store Opened For Rating"},
        {kSkillCompletedEvent, "Skill Completed"},
        {kLoginProperty, "Login"},
        {kGradeProperty, "Grade"},
        {kSpeedProperty, "Speed"},
        {kAccuracyProperty, "Accuracy"},
        {kUnknownValue, "Unknown"},
        {quorvane::kSetupCategory, "Setup"},
        {quorvane::kGameCategory, "Game"},
    };
    for (const auto& [name, text] : names) {
        SCOPED_TRACE(text);
        EXPECT_EQ(name, text);
    }
    // The pipeline's names are the producers' names, not copies of them.
    EXPECT_EQ(kRaiseEventNotification, quorvane::kRaiseEventNotification);
    EXPECT_EQ(kEventNameKey, quorvane::kEventNameKey);
}

TEST(AnalyticsConstantsTest, EventNamesAreDistinctAndTheAppIdentityIsFixed)
{
    const std::set<std::string> events{kAppLaunchedEvent,         kFirstLaunchEvent, kStudentCreatedEvent,
                                       kParentSectionOpenedEvent, kLevelPlayedEvent, kSkillCompletedEvent,
                                       kSkillsToggledEvent,       kEmailAddedEvent,  kStoreOpenedForRatingEvent,
                                       kNotificationBadgeEvent};
    EXPECT_EQ(events.size(), 10u);
    EXPECT_STREQ(kAppName, "Numblewick");
    EXPECT_EQ(std::string(kAppCode) + kPushTokenPropertySeparator + kPushTokenKey, "nw1_dt");
    EXPECT_EQ(std::string(kAppCode) + kFreeEditionSuffix, "nw1_free");
    EXPECT_STREQ(kEndReasonTimeout, "EndReasonTimeout");
    EXPECT_STREQ(kEndReasonAllAnswersEaten, "EndReasonAllAnswersEaten");
}

} // namespace
} // namespace quorvane::analytics
