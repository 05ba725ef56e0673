#pragma once
// Renders the weekly progress-report e-mail of each learner on the device
// from the HTML template "Assets/email/email.html" (Mustache, `{{ }}` only,
// so every value is HTML-escaped). The template gets the learner's first
// name, the week's minutes of play and whether they reach the remote
// "conquering" threshold, the doing-well and struggling skills (detail rows,
// a skill's figure worded as its score), the not-started skills switched on
// and those switched off (summary lines each, so a list's heading is true of
// all of it), the unsubscribe token (percent-encoded for the link's query)
// and the unsubscribe page of the deployment. Stateless: the report sender
// makes one per run.
#include <cstdint>
#include <string>
#include <vector>

#include "data/subscriptions/EmailSubscription.h"
#include "parents/DeploymentSettings.h"
#include "parents/EmailReportData.h"
#include "platform/foundation/CalendarClock.h"

namespace quorvane {

class Student;

class EmailReportBuilder {
public:
    static constexpr const char* kTemplateName = "Assets/email/email";
    static constexpr const char* kTemplateType = "html";
    // The mailing list and the unsubscribe page of a builder that is given
    // no deployment's (tools, and a game without a usable deployment file).
    static constexpr const char* kDefaultUnsubscribeListId = "weekly-progress-reports";
    // Plays that started within this many seconds before now count.
    static constexpr std::int64_t kReportWindowSeconds = 7 * 24 * 3600;
    static constexpr double kSecondsPerMinute = 60.0;

    // The template's keys.
    static constexpr const char* kUnsubscribeKey = "unsubscribe";
    static constexpr const char* kUnsubscribeUrlKey = "unsubscribeUrl";
    static constexpr const char* kIsConqueringKey = "isConquering";
    static constexpr const char* kNameKey = "name";
    static constexpr const char* kDoingWellInKey = "doingWellIn";
    static constexpr const char* kStrugglingInKey = "strugglingIn";
    // Not started and switched on: waiting further along the adventure.
    static constexpr const char* kNotStartedKey = "notStarted";
    // Not started and switched off: the game does not ask them.
    static constexpr const char* kSwitchedOffKey = "switchedOff";
    static constexpr const char* kAnySwitchedOffKey = "anySwitchedOff";
    // A skill row's figure as the parent reads it (ReportDetailData::scoreText).
    static constexpr const char* kScoreKey = "score";
    static constexpr const char* kDurationKey = "duration";

    explicit EmailReportBuilder(std::string unsubscribeListId = kDefaultUnsubscribeListId,
                                std::string unsubscribeUrl = DeploymentSettings::kDefaultUnsubscribeUrl);

    // One report per learner, in the order the learners are stored; the
    // template is read once.
    std::vector<EmailReportData> buildReports(const EmailSubscription& subscription) const;
    // The learner's report rendered from the template text.
    EmailReportData buildReportFor(const Student& student, const std::string& templateText,
                                   const EmailSubscription& subscription) const;

    // The token of the unsubscribe link: the Base64 of the JSON object
    // {"email":<address>, "list": <list id>}, blanks exactly so.
    static std::string unsubscribeToken(const std::string& email, const std::string& listId);
    // The token as the link's query carries it (the template's
    // `unsubscribe`): percent-encoded, so its '+', '/' and '=' reach the
    // unsubscribe page as they are.
    static std::string unsubscribeQueryValue(const std::string& email, const std::string& listId);
    // The learner's minutes of finished play that started within the week
    // before `now`, summed in one aggregate fetch of whole seconds.
    static double minutesPlayedInWeekBefore(const Student& student, CalendarClock::Date now);
    // The template text from the bundle; empty (and logged) when missing.
    static std::string readTemplate();

private:
    std::string unsubscribeListId;
    std::string unsubscribeUrl;
};

} // namespace quorvane
