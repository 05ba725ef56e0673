#include "parents/EmailReportSender.h"

#include <memory>
#include <vector>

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
    // go only where they are offered.
    if (!forced && !util::isIndia()) {
        spdlog::info(kNotOfferedHere);
        return;
    }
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
        auto record = UserEmailLog::findOrCreateQueuedRecord(subscription->email, *learner->entityId());
        if (forced || record->hasCrossedThresholdToSendEmail()) {
            due.push_back({learner, std::move(record)});
        }
    }
    if (!learners.empty()) {
        UserEmailLog::retireQueuedRecordsWithoutLearner();
    }
    if (!forced && due.empty()) {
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
    for (const Due& one : due) {
        EmailReportData report = builder.buildReportFor(*one.learner, templateText, *subscription);
        report.logRecordId = one.record->entityId();
        report.reportId = one.record->reportId();
        reports.push_back(std::move(report));
    }
    EmailSubscriptionManager::ReportsAnswered answered;
    if (forced) {
        answered = [](std::size_t accepted, std::size_t) {
            // Behind the current work, as the answer's own handlers are.
            MainQueue::getSharedInstance().async([accepted] {
                AlertCenter::defaultCenter().showAlert(
                    accepted > 0 ? AlertCenter::Alert{kSentTitle, kSentMessage, {kButton}}
                                 : AlertCenter::Alert{kNotSentTitle, kNotSentMessage, {kButton}});
            });
        };
    }
    manager.sendStudentsProgress(reports, std::move(answered), forced);
}

void EmailReportSender::stopSendingReports() const
{
    UserEmailLog::updateStatusQueuedToCancelled();
}

} // namespace quorvane
