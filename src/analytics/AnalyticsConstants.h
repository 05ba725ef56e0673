#pragma once
// Every name of the analytics pipeline: the notification names, the
// RaiseEvent dictionary's keys, the event names, their property keys and
// fixed values (declared once in data/names/EventNames.h, where every folder
// that posts can include them, and re-exported here under the pipeline's
// namespace), the user-profile property names and the pipeline's
// user-defaults keys. Producers post these texts and the pipeline sends them;
// nothing else names an event.
#include "data/names/EventNames.h"

namespace quorvane::analytics {

// --- shared with every folder (data/names/EventNames.h) ---
using quorvane::kAccuracyProperty;
using quorvane::kAppLaunchedEvent;
using quorvane::kDurationFormat;
using quorvane::kDurationProperty;
using quorvane::kEmailAddedEvent;
using quorvane::kEmailProperty;
using quorvane::kEndReasonAllAnswersEaten;
using quorvane::kEndReasonProperty;
using quorvane::kEndReasonTimeout;
using quorvane::kEventNameKey;
using quorvane::kFirstLaunchEvent;
using quorvane::kGradeProperty;
using quorvane::kLevelPlayedEvent;
using quorvane::kLoginProperty;
using quorvane::kNameProperty;
using quorvane::kNotificationBadgeEvent;
using quorvane::kParentSectionOpenedEvent;
using quorvane::kRaiseEventNotification;
using quorvane::kSkillCompletedEvent;
using quorvane::kSkillsToggledEvent;
using quorvane::kSpeedProperty;
using quorvane::kStoreOpenedForRatingEvent;
using quorvane::kStudentCreatedEvent;
using quorvane::kUnknownValue;
using quorvane::kUserIdentifiedByEmailNotification;

// --- event properties of the pipeline ---
// Base properties added by the pipeline; a producer's entry replaces them.
inline constexpr const char* kAppProperty = "App";
inline constexpr const char* kAppCodeProperty = "AppCode";

// --- fixed property values of the pipeline ---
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
