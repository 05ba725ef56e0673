#pragma once
// Every name that crosses the seam between the game and its analytics
// pipeline: the two notification names, the "RaiseEvent" dictionary's keys,
// the event names, their property keys and fixed values, the user-profile
// property names and the pipeline's user-defaults keys. Producers post these
// texts and the pipeline sends them; nothing else names an event.
//
// Folders below this one cannot include it; where they post, they keep the
// same text as a constant of the posting class, and the analytics tests
// check that each such copy equals the one here.

namespace quorvane::analytics {

// --- notifications ---
inline constexpr const char* kRaiseEventNotification = "RaiseEvent";
// Posted without an object.
inline constexpr const char* kUserIdentifiedByEmailNotification = "UserIdentifiedByEmail";

// --- the "RaiseEvent" dictionary ---
// Required: the event's name; every other entry is a text property.
inline constexpr const char* kEventNameKey = "EventName";

// --- events ---
// Sent by the pipeline itself once per process start, to the product
// analytics only and without the base properties.
inline constexpr const char* kAppLaunchedEvent = "App Launched";
inline constexpr const char* kFirstLaunchEvent = "First Launch";
inline constexpr const char* kStudentCreatedEvent = "StudentCreated";
inline constexpr const char* kParentSectionOpenedEvent = "Parent Section Opened";
inline constexpr const char* kLevelPlayedEvent = "Level Played";
inline constexpr const char* kSkillCompletedEvent = "Skill Completed";
inline constexpr const char* kSkillsToggledEvent = "Skills Toggled";
inline constexpr const char* kEmailAddedEvent = "EmailAdded";
inline constexpr const char* kStoreOpenedForRatingEvent = "Store Opened For Rating";
inline constexpr const char* kNotificationBadgeEvent = "NotificationBadge";

// --- event properties (every value is a text) ---
inline constexpr const char* kNameProperty = "Name";
// Whole seconds, "%li".
inline constexpr const char* kDurationProperty = "Duration";
inline constexpr const char* kDurationFormat = "%li";
inline constexpr const char* kEndReasonProperty = "End Reason";
inline constexpr const char* kSpeedProperty = "Speed";
inline constexpr const char* kAccuracyProperty = "Accuracy";
// Lower case.
inline constexpr const char* kLoginProperty = "Login";
inline constexpr const char* kGradeProperty = "Grade";
// As the parent typed it.
inline constexpr const char* kEmailProperty = "Email";
// Base properties added by the pipeline; a producer's entry replaces them.
inline constexpr const char* kAppProperty = "App";
inline constexpr const char* kAppCodeProperty = "AppCode";

// --- fixed property values ---
// A missing screen name, login or grade code.
inline constexpr const char* kUnknownValue = "Unknown";
inline constexpr const char* kEndReasonTimeout = "EndReasonTimeout";
// No correct answer left, or the candy target reached.
inline constexpr const char* kEndReasonAllAnswersEaten = "EndReasonAllAnswersEaten";
// Speed and accuracy of a skill without a number.
inline constexpr const char* kZeroValue = "0";
inline constexpr const char* kAppName = "Numblewick";
inline constexpr const char* kAppCode = "nw1";
// Appended to the app code in the free editions.
inline constexpr const char* kFreeEditionSuffix = "_free";

// --- user-profile properties ---
inline constexpr const char* kProfileEmailProperty = "Email";
// The e-mail value when personal data is not allowed.
inline constexpr const char* kNoEmailValue = "None";
inline constexpr const char* kMessageByEmailProperty = "MSG-email";
inline constexpr const char* kMessageByPushProperty = "MSG-push";
// Product analytics only.
inline constexpr const char* kAnalyticsUserIdProperty = "analyticsUserId";
// Multi-valued: the app name, once per device.
inline constexpr const char* kAppsProperty = "Apps";
// The push-token property is the app code, this separator and kPushTokenKey,
// with blanks turned into "_" ("nw1_dt").
inline constexpr const char* kPushTokenPropertySeparator = "_";
inline constexpr const char* kStudentsProperty = "Students";
inline constexpr const char* kGradesProperty = "Grades";

// --- user-defaults keys of the pipeline ---
inline constexpr const char* kAnalyticsUserIdKey = "analyticsUserId";
// The push token in upper-case hexadecimal.
inline constexpr const char* kPushTokenKey = "dt";
// The app name (kAppName) and the push-token property name are also keys:
// true once added to the profile.

} // namespace quorvane::analytics
