#pragma once
// Every name that crosses a folder boundary on the way to the analytics
// pipeline, declared once: the notification names, the RaiseEvent
// dictionary's keys, the event names with their property keys and fixed
// values, and the web-analytics categories used by more than one class.
// Producers in any folder post these and the pipeline (analytics/, which
// re-exports them in AnalyticsConstants.h) reads them; nothing else spells
// them. Plain constants, no owner.

namespace quorvane {

// --- notifications ---
inline constexpr const char* kRaiseEventNotification = "RaiseEvent";
// Posted without an object.
inline constexpr const char* kUserIdentifiedByEmailNotification = "UserIdentifiedByEmail";
// Its object holds the new grade's entityId.
inline constexpr const char* kStudentGradeChangedNotification = "studentGradeChanged";

// --- the RaiseEvent dictionary ---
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

// --- fixed property values ---
// A missing screen name, login or grade code.
inline constexpr const char* kUnknownValue = "Unknown";
inline constexpr const char* kEndReasonTimeout = "EndReasonTimeout";
// No correct answer left, or the candy target reached.
inline constexpr const char* kEndReasonAllAnswersEaten = "EndReasonAllAnswersEaten";

// --- web-analytics categories shared by several classes ---
// The install screen, the rating prompt's store page, the learner's log-in
// and creation, and the hints switch.
inline constexpr const char* kSetupCategory = "Setup";
// The board's rounds and the home screen's choice of a game.
inline constexpr const char* kGameCategory = "Game";
// A store found empty and refilled, at start-up or when a board cannot be set up.
inline constexpr const char* kRefreshDbCategory = "RefreshDB";

// --- web-analytics actions shared by several classes ---
// A board, a map or a story scene shown and left.
inline constexpr const char* kStartAction = "Start";
inline constexpr const char* kEndAction = "End";
// A skill the learner has mastered (its code is the category).
inline constexpr const char* kCompletedAction = "Completed";

} // namespace quorvane
