// The names that cross the seam to the analytics pipeline: the table itself,
// and the copies that folders below the pipeline post with.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "analytics/AnalyticsConstants.h"
#include "data/settings/Session.h"
#include "data/accounts/StudentFacade.h"
#include "shell/startup/AppController.h"

namespace quorvane::analytics {
namespace {

TEST(AnalyticsConstantsTest, ProducersBelowThePipelinePostTheTablesNames)
{
    const std::pair<std::string, std::string> copies[] = {
        {StudentFacade::kRaiseEventNotification, kRaiseEventNotification},
        {StudentFacade::kEventNameKey, kEventNameKey},
        {StudentFacade::kStudentCreatedEvent, kStudentCreatedEvent},
        {StudentFacade::kLoginKey, kLoginProperty},
        {StudentFacade::kGradeKey, kGradeProperty},
        {StudentFacade::kUnknown, kUnknownValue},
        {Session::UserIdentifiedByEmailNotification, kUserIdentifiedByEmailNotification},
        {AppController::kRaiseEventNotification, kRaiseEventNotification},
        {AppController::kEventNameKey, kEventNameKey},
        {AppController::kFirstLaunchEvent, kFirstLaunchEvent},
        {AppController::kStoreOpenedForRatingEvent, kStoreOpenedForRatingEvent},
    };
    for (const auto& [copy, name] : copies)
        EXPECT_EQ(copy, name);
}

TEST(AnalyticsConstantsTest, EventNamesAreDistinctAndTheAppIdentityIsFixed)
{
    const std::set<std::string> events{kAppLaunchedEvent,     kFirstLaunchEvent,        kStudentCreatedEvent,
                                       kParentSectionOpenedEvent, kLevelPlayedEvent,    kSkillCompletedEvent,
                                       kSkillsToggledEvent,   kEmailAddedEvent,         kStoreOpenedForRatingEvent,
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
