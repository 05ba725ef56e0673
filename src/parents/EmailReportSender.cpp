#include "parents/EmailReportSender.h"

#include <spdlog/spdlog.h>

#include "configuration/AppConfiguration.h"
#include "configuration/ConfigurationKeys.h"
#include "data/model/UserEmailLog.h"
#include "data/settings/Session.h"
#include "data/util/DeviceRegionUtil.h"
#include "parents/EmailReportBuilder.h"
#include "parents/EmailSubscriptionManager.h"
#include "platform/foundation/AlertCenter.h"
#include "platform/foundation/MainQueue.h"
#include "shell/startup/EventTracker.h"

namespace quorvane {

namespace {

void logParentEvent(const char* action)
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
        logParentEvent("EmailSubscriptionNotSubscribed");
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
    if (!forced && EmailSubscriptionManager::defaultManager().getReportsInFlight() > 0) {
        spdlog::warn(kAlreadySending);
        return;
    }
    const auto record = UserEmailLog::findOrCreateQueuedRecord(subscription->email);
    if (!forced && !record->hasCrossedThresholdToSendEmail()) {
        spdlog::warn(kThresholdNotReached);
        logParentEvent("EmailSubscriptionNotSendingReportsThresholdNotReached");
        return;
    }
    logParentEvent("EmailSubscriptionSendingReports");
    const auto reports = EmailReportBuilder().buildReports(*subscription);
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
    EmailSubscriptionManager::defaultManager().sendStudentsProgress(reports, std::move(answered));
}

void EmailReportSender::stopSendingReports() const
{
    UserEmailLog::updateStatusQueuedToCancelled();
}

} // namespace quorvane
