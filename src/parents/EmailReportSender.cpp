#include "parents/EmailReportSender.h"

#include <memory>
#include <vector>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "configuration/AppConfiguration.h"
#include "configuration/ConfigurationKeys.h"
#include "data/accounts/StudentFacade.h"
#include "data/model/Student.h"
#include "data/model/UserEmailLog.h"
#include "data/settings/Session.h"
#include "data/util/DeviceRegionUtil.h"
#include "parents/DeploymentSettings.h"
#include "parents/EmailReportBuilder.h"
#include "parents/EmailSubscriptionManager.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/MainQueue.h"
#include "shell/startup/EventTracker.h"

namespace quorvane {

namespace {

void logReportEvent(const char* action)
{
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(
        EmailSubscriptionManager::kAnalyticsCategory, std::string(action),
        std::string(EmailSubscriptionManager::kAnalyticsLabel));
}

// How the parent knows a learner: the first name, else the login.
std::string learnerName(const Student& learner)
{
    const std::string first = learner.firstname().value_or("");
    return first.empty() ? learner.login().value_or("") : first;
}

} // namespace

void EmailReportSender::sendReports(bool forced) const
{
    const auto stored = Session::getSharedInstance().getEmailSubscriptions();
    const auto subscription = stored ? stored->getFirst() : std::nullopt;
    if (!subscription) {
        logReportEvent("EmailSubscriptionNotSubscribed");
        return;
    }
    // A removal made in a sibling app may not have reached the stored
    // subscription yet (an import skipped or failed): it still wins.
    if (configuration::AppConfiguration::getInstance().getUserEmail()
        == configuration::ConfigurationKeys::emailRemoved) {
        spdlog::warn(kAddressRemoved);
        return;
    }
    // The subscription is kept wherever the device is; the weekly reports
    // go only where they are offered. A report sent and refused is owed
    // wherever the device is: the parent asked for it, or its week was over.
    const bool weeklyHere = forced || util::isIndia();
    EmailSubscriptionManager& manager = EmailSubscriptionManager::defaultManager();
    if ((!forced && manager.getReportsInFlight() > 0) || (forced && manager.isSendingRequestedReports())) {
        spdlog::warn(kAlreadySending);
        return;
    }
    // Each learner's own week: one learner's report is due while another's,
    // accepted earlier, is not.
    struct Due {
        std::shared_ptr<Student> learner;
        std::shared_ptr<UserEmailLog> record;
    };
    std::vector<Due> due;
    const auto learners = StudentFacade::getSharedInstance().fetchAllStudents();
    for (const auto& learner : learners) {
        if (!learner || !learner->entityId()) {
            continue;
        }
        // Where the weekly run waits, no week is started either.
        auto record = weeklyHere ? UserEmailLog::findOrCreateQueuedRecord(subscription->email, *learner->entityId())
                                 : UserEmailLog::findQueuedRecord(*learner->entityId());
        // A report refused in this launch waits for the next launch or a tap,
        // as the parent was told, not for the network's next change.
        const bool refusedNow = record && record->entityId() && manager.wasRefusedThisLaunch(*record->entityId());
        if (record
            && (forced
                || (!refusedNow && (record->isOwed() || (weeklyHere && record->hasCrossedThresholdToSendEmail()))))) {
            due.push_back({learner, std::move(record)});
        }
    }
    if (weeklyHere && !learners.empty()) {
        UserEmailLog::retireQueuedRecordsWithoutLearner();
    }
    if (!forced && due.empty()) {
        if (!weeklyHere) {
            spdlog::info(kNotOfferedHere);
            return;
        }
        spdlog::warn(kThresholdNotReached);
        logReportEvent("EmailSubscriptionNotSendingReportsThresholdNotReached");
        return;
    }
    logReportEvent("EmailSubscriptionSendingReports");
    const auto& deployment = DeploymentSettings::current();
    const EmailReportBuilder builder = deployment
        ? EmailReportBuilder(deployment->unsubscribeListId, deployment->unsubscribeUrl)
        : EmailReportBuilder();
    const std::string templateText = EmailReportBuilder::readTemplate();
    std::vector<EmailReportData> reports;
    std::vector<std::string> names;
    for (const Due& one : due) {
        EmailReportData report = builder.buildReportFor(*one.learner, templateText, *subscription);
        report.logRecordId = one.record->entityId();
        report.reportId = one.record->reportId();
        reports.push_back(std::move(report));
        names.push_back(learnerName(*one.learner));
    }
    EmailSubscriptionManager::ReportsAnswered answered;
    if (forced) {
        answered = [names](const std::vector<bool>& accepted) {
            std::vector<std::string> sent;
            std::vector<std::string> notSent;
            for (std::size_t i = 0; i < names.size() && i < accepted.size(); ++i) {
                (accepted[i] ? sent : notSent).push_back(names[i]);
            }
            // Behind the current work, as the answer's own handlers are.
            MainQueue::getSharedInstance().async(
                [alert = requestedReportsAlert(sent, notSent)] { AlertCenter::defaultCenter().showAlert(alert); });
        };
    }
    manager.sendStudentsProgress(reports, std::move(answered), forced);
}

void EmailReportSender::stopSendingReports() const
{
    UserEmailLog::updateStatusQueuedToCancelled();
}

AlertCenter::Alert EmailReportSender::requestedReportsAlert(const std::vector<std::string>& sent,
                                                            const std::vector<std::string>& notSent)
{
    if (sent.empty()) {
        return {kNotSentTitle, kNotSentMessage, {kButton}};
    }
    if (notSent.empty()) {
        return {kSentTitle, kSentMessage, {kButton}};
    }
    const auto reports = [](const std::vector<std::string>& names) { return names.size() == 1 ? "report" : "reports"; };
    return {kPartlySentTitle,
            fmt::format(fmt::runtime(kPartlySentFormat), reports(sent), joinedNames(sent), reports(notSent),
                        joinedNames(notSent)),
            {kButton}};
}

std::string EmailReportSender::joinedNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            joined += i + 1 == names.size() ? " and " : ", ";
        }
        joined += names[i];
    }
    return joined;
}

} // namespace quorvane
