/*
 * Renders one progress-report e-mail per stored learner. buildReports reads the template once and
 * hands its text to buildReportFor. For each learner, that gathers the detail rows and the
 * not-started summary lines, splits them by skill state into Mustache lists of row objects, and
 * adds the week's minutes from one aggregate store fetch plus the percent-encoded unsubscribe
 * token, then renders. A template that cannot be parsed or rendered is logged and yields empty
 * HTML, but the report still carries its learner, so callers keep one report per learner.
 */
#include "parents/EmailReportBuilder.h"

#include <optional>
#include <utility>

#include <kainjow/mustache.hpp>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "data/accounts/StudentFacade.h"
#include "data/model/GamePlay.h"
#include "data/model/Student.h"
#include "data/settings/ServerSettings.h"
#include "data/util/QuorvaneUtil.h"
#include "parents/DetailReportBuilder.h"
#include "parents/QueueMessages.h"
#include "parents/ReportGroup.h"
#include "parents/SummaryReportBuilder.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileLocations.h"
#include "platform/store/DictionaryFetchRequest.h"
#include "platform/store/KeyPath.h"
#include "platform/store/ManagedObjectContext.h"

namespace quorvane {

namespace {

namespace mustache = kainjow::mustache;

// Names the summed column both when the fetch is built and when its first row is read back, so the
// two uses must stay equal.
constexpr const char* kTotalSecondsKey = "totalSeconds";

// One JSON string as the writer spells it; bytes that are not UTF-8 become
// U+FFFD rather than breaking the token.
std::string jsonString(const std::string& text)
{
    // dump(-1) writes the string compactly with its quotes; ensure_ascii false keeps non-ASCII
    // UTF-8 as is, and replace swaps invalid bytes for U+FFFD instead of throwing. For example,
    // a"b becomes "a\"b".
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string colourText(const Color& color)
{
    char text[8];
    // Gives lower-case "#rrggbb". The buffer holds '#', six hex digits and the terminator, and
    // snprintf truncates rather than writing past it. For example, bytes 255, 128 and 0 give
    // "#ff8000".
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(Color::toByte(color.r)),
                  static_cast<unsigned>(Color::toByte(color.g)), static_cast<unsigned>(Color::toByte(color.b)));
    return text;
}

// A row as the template reads it, by the row's field names. A row without
// an accuracy has no "accuracy" key, so `{{#accuracy}}` skips it.
mustache::data rowValue(const ReportDetailData& row)
{
    // Numbers are set as strings so the template prints them; isTopic and isEnabled stay booleans,
    // so they also work as sections.
    mustache::data value{mustache::data::type::object};
    value.set("label", row.label);
    if (row.accuracy) {
        value.set("accuracy", std::to_string(*row.accuracy));
        value.set(EmailReportBuilder::kScoreKey, ReportDetailData::scoreText(*row.accuracy));
    }
    value.set("level", std::to_string(row.level));
    value.set("isTopic", row.isTopic);
    value.set("isEnabled", row.isEnabled);
    value.set("studentSkillState", std::to_string(row.studentSkillState));
    value.set("color", colourText(row.color));
    return value;
}

mustache::data rowsInState(const std::vector<ReportDetailData>& rows, std::int32_t state)
{
    // Keeps the rows' order. An empty list is falsy in Mustache, so a section over it renders
    // nothing.
    mustache::data list{mustache::data::type::list};
    for (const auto& row : rows) {
        if (row.studentSkillState == state) {
            list.push_back(rowValue(row));
        }
    }
    return list;
}

std::shared_ptr<Student> sharedRecord(const Student& student)
{
    // Shares ownership with the learner's existing owner instead of copying it. This requires the
    // learner to already be held by a shared_ptr; otherwise shared_from_this throws.
    return std::const_pointer_cast<Student>(std::static_pointer_cast<const Student>(student.shared_from_this()));
}

} // namespace

EmailReportBuilder::EmailReportBuilder(std::string unsubscribeListId, std::string unsubscribeUrl)
    : unsubscribeListId(std::move(unsubscribeListId)), unsubscribeUrl(std::move(unsubscribeUrl))
{}

std::vector<EmailReportData> EmailReportBuilder::buildReports(const EmailSubscription& subscription) const
{
    const std::string templateText = readTemplate();
    std::vector<EmailReportData> reports;
    // Null entries are skipped, so the reports can be fewer than the stored learners.
    for (const auto& student : StudentFacade::getSharedInstance().fetchAllStudents()) {
        if (student) {
            reports.push_back(buildReportFor(*student, templateText, subscription));
        }
    }
    return reports;
}

EmailReportData EmailReportBuilder::buildReportFor(const Student& student, const std::string& templateText,
                                                   const EmailSubscription& subscription) const
{
    const ReportBuilder::Sizes sizes;
    const SummaryReportBuilder summaryBuilder;
    const auto detail = DetailReportBuilder().getFormattedReportFor(student, sizes);
    // The clock is read once per learner, so each learner's week ends at its own render time.
    const double minutes = minutesPlayedInWeekBefore(student, CalendarClock::now());
    const double threshold = ServerSettings::sharedInstance().getConqueringThreshold();

    mustache::data values{mustache::data::type::object};
    values.set(kUnsubscribeKey, unsubscribeQueryValue(subscription.email, unsubscribeListId));
    values.set(kUnsubscribeUrlKey, unsubscribeUrl);
    // The minutes are compared directly with the threshold. For example, 45 minutes against a
    // threshold of 30 sets isConquering.
    values.set(kIsConqueringKey, minutes >= threshold);
    values.set(kNameKey, student.firstname().value_or(""));
    values.set(kDoingWellInKey, rowsInState(detail, ReportGroup::kDoingWell));
    values.set(kStrugglingInKey, rowsInState(detail, ReportGroup::kStruggling));
    values.set(kNotStartedKey,
               rowsInState(summaryBuilder.notStartedLinesFor(student, true, sizes), ReportGroup::kNotStarted));
    const auto switchedOff = summaryBuilder.notStartedLinesFor(student, false, sizes);
    values.set(kSwitchedOffKey, rowsInState(switchedOff, ReportGroup::kNotStarted));
    // Tested on the switched-off lines before the state filter, not on the filtered list.
    values.set(kAnySwitchedOffKey, !switchedOff.empty());
    values.set(kDurationKey, QuorvaneUtil::getSharedInstance().formattedDoubleString(minutes));

    mustache::mustache renderer{templateText};
    // An unparsable template returns empty HTML; an empty template is valid and also renders empty
    // HTML.
    if (!renderer.is_valid()) {
        spdlog::error("The report e-mail template cannot be read: {}", renderer.error_message());
        return {std::string(), sharedRecord(student)};
    }
    std::string rendered = renderer.render(values);
    // Rendering itself can fail, for example on a broken section, after a valid parse.
    if (!renderer.is_valid()) {
        spdlog::error("The report e-mail could not be rendered: {}", renderer.error_message());
        rendered.clear();
    }
    return {std::move(rendered), sharedRecord(student)};
}

std::string EmailReportBuilder::unsubscribeToken(const std::string& email, const std::string& listId)
{
    // Joined from written JSON strings, so an address holding quotes or
    // backslashes still gives an object with exactly these two members.
    const std::string object = "{\"email\":" + jsonString(email) + ", \"list\": " + jsonString(listId) + "}";
    // Base64 turns the JSON text into the token that unsubscribeQueryValue then percent-encodes.
    return Base64::encode(object);
}

std::string EmailReportBuilder::unsubscribeQueryValue(const std::string& email, const std::string& listId)
{
    // A page reading its query takes a bare '+' for a blank, and '/' and
    // '=' are not the query's own: escaped, the page reads the token back.
    return QueueMessages::percentEncodeQueryValue(unsubscribeToken(email, listId));
}

double EmailReportBuilder::minutesPlayedInWeekBefore(const Student& student, CalendarClock::Date now)
{
    const auto context = GamePlay::defaultContext();
    // With no store context there is nothing to sum, so zero minutes is returned.
    if (!context) {
        return 0.0;
    }
    // The window is 7 × 24 × 3600 = 604800 seconds before now.
    const CalendarClock::Date weekStart = now - std::chrono::seconds(kReportWindowSeconds);
    DictionaryFetchRequest request;
    request.entityName = GamePlay::entityName();
    // Only finished plays have an end date, so a running play is left out.
    request.predicate = key(GamePlay::Attributes::startDate) >= StoreValue(weekStart)
        && key(GamePlay::Attributes::endDate) <= StoreValue(now)
        && key(GamePlay::Relationships::student, Student::kEntityIdAttribute) == student.entityId().value_or(0);
    // The store sums the durations in the fetch itself, so one row comes back rather than every
    // play.
    request.propertiesToFetch = {{kTotalSecondsKey, Expression::sum(key(GamePlay::Attributes::duration).path())}};
    std::optional<std::vector<DictionaryFetchRequest::Row>> rows;
    std::string error;
    // The call waits for the block, so the references it captures are still alive when it runs.
    context->performBlockAndWait([&] { rows = context->executeDictionaryFetchRequest(request, &error); });
    if (!rows) {
        spdlog::error("Error while summing the week's play time: {}", error);
        return 0.0;
    }
    // No rows, or a row missing the key, counts as no play.
    if (rows->empty()) {
        return 0.0;
    }
    const auto found = rows->front().find(kTotalSecondsKey);
    if (found == rows->front().end()) {
        return 0.0;
    }
    // Whole seconds become minutes. For example, 2700 seconds gives 45.0.
    return static_cast<double>(found->second.asInteger().value_or(0)) / kSecondsPerMinute;
}

std::string EmailReportBuilder::readTemplate()
{
    // A missing resource and an unreadable file both end in the same logged empty text.
    const auto path = Bundle::mainBundle().pathForResource(kTemplateName, kTemplateType);
    std::optional<std::string> text;
    if (path) {
        text = FileLocations::readFile(*path);
    }
    if (!text) {
        spdlog::error("The report e-mail template {}.{} is missing", kTemplateName, kTemplateType);
        return {};
    }
    return std::move(*text);
}

} // namespace quorvane
