/*
 * Holds the process-wide state of sign-ups and report sending behind one static instance, which
 * HTTP answer callbacks reach again through defaultManager(). A parent's sign-up is stored in
 * Session first and then sent. Pending unsynced sign-ups are queued up to a per-launch cap and
 * sent one batch at a time, each batch starting from the last answer of the one before. Accepted
 * sign-ups update Session and start EmailReportSender's automatic run. sendStudentsProgress posts
 * reports, counts them in reportsInFlight, and settles each call's batch once every report has an
 * answer. Report answers mark or requeue each learner's UserEmailLog record.
 */
#include "parents/EmailSubscriptionManager.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include <spdlog/spdlog.h>

#include "data/model/RecordStatus.h"
#include "data/model/UserEmailLog.h"
#include "data/settings/ServerSettings.h"
#include "data/settings/Session.h"
#include "parents/DeploymentSettings.h"
#include "parents/EmailAddressCheck.h"
#include "parents/EmailReportSender.h"
#include "parents/QueueMessages.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/HttpClient.h"
#include "shell/startup/EventTracker.h"

namespace quorvane {

namespace {

void logSubscriptionEvent(const char* action)
{
    // The analytics category and label are shared with the report sender, so both files' events
    // group together.
    EventTracker::defaultTracker().logAnalyticsEventWithCategory(
        EmailSubscriptionManager::kAnalyticsCategory, std::string(action),
        std::string(EmailSubscriptionManager::kAnalyticsLabel));
}

HttpClient& clientFor(const DeploymentSettings& deployment)
{
    HttpClient& client = HttpClient::sharedClient();
    // The deployment's timeout is set on the shared client before every request it makes here.
    client.setTimeout(deployment.requestTimeoutSeconds);
    return client;
}

} // namespace

// The answers of one sendStudentsProgress call.
struct EmailSubscriptionManager::ReportBatch {
    // sent is fixed when the batch is built; settle runs exactly when answered reaches it. A batch
    // with no reports is never counted, so its caller settles it directly.
    std::size_t sent = 0;
    std::size_t answered = 0;
    std::vector<bool> accepted; // by report, in the order given
    bool requested = false;
    EmailSubscriptionManager::ReportsAnswered done;

    void count(std::size_t report, bool wasAccepted)
    {
        ++answered;
        // report must be below the size accepted was given; the flag is stored by the report's
        // position, not by arrival order.
        accepted[report] = wasAccepted;
        if (answered == sent) {
            settle();
        }
    }

    void settle() const
    {
        // done gets the flags in the order the reports were given. Only a requested batch posts
        // the settled notification.
        if (done) {
            done(accepted);
        }
        if (requested) {
            NotificationCenter::defaultCenter().postNotification(kRequestedReportsSettled);
        }
    }
};

EmailSubscriptionManager& EmailSubscriptionManager::defaultManager()
{
    // A function-local static, built on first use; every callback addresses this same instance.
    static EmailSubscriptionManager manager;
    return manager;
}

bool EmailSubscriptionManager::subscribeUser(const std::string& email, bool offers, SignUpAnswered answered)
{
    spdlog::warn("IS EMAIL: {} and is Subscribed: {}", kAddressInLog, offers ? 1 : 0);
    // Only an invalid address returns false. A valid one is stored in Session before any request,
    // so it stays unsynced and pending if the sign-up fails.
    if (!EmailAddressCheck::isValid(email)) {
        spdlog::warn("Not subscribing {}: not a valid address", kAddressInLog);
        return false;
    }
    Session::getSharedInstance().subscribeUser(email, offers);
    tryRemoteSubscription(EmailSubscription(email, offers), std::move(answered));
    return true;
}

bool EmailSubscriptionManager::adoptSharedAddress(const std::string& email, bool offersIfNew)
{
    // Addresses are stored lower-cased; the shared one is kept as typed.
    std::string lowered = email;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto stored = Session::getSharedInstance().getEmailSubscriptions();
    const auto first = stored ? stored->getFirst() : std::nullopt;
    if (first && first->email == lowered) {
        spdlog::info("The shared address is the subscribed one ({}); the parent's choice stays and no sign-up is "
                     "sent now",
                     first->isSynced == 1 ? "signed up" : "its sign-up goes with the pending ones");
        // The stored address, synced or pending, is left as it is, and no request goes out.
        return false;
    }
    // An existing subscription's offers choice carries over to the new address; offersIfNew
    // applies only when none is stored.
    return subscribeUser(lowered, first ? first->offer : offersIfNew);
}

void EmailSubscriptionManager::forgetRemovedAddress(const EmailSubscriptions& subscriptions)
{
    // With nothing stored, nothing is removed and nothing is logged.
    if (!subscriptions.hasSubscriptions()) {
        return;
    }
    spdlog::warn("The parent's address was removed in a sibling app: its subscription is forgotten here");
    Session::getSharedInstance().removeEmailSubscriptions();
}

void EmailSubscriptionManager::tryRemoteSubscription(const EmailSubscription& subscription, SignUpAnswered answered)
{
    // answered hears every outcome, including failures; only accepted answers that still match a
    // stored address reach Session.
    sendSignUp(subscription, [subscription, answered](bool accepted) {
        if (answered) {
            answered(accepted);
        }
        if (!accepted) {
            return;
        }
        // The parent may have unsubscribed, or chosen another address,
        // while the sign-up was on its way: its answer must not bring the
        // old address back.
        if (!isStillSubscribed(subscription.email)) {
            spdlog::warn("Sign-up answer for {} dropped: no longer subscribed", kAddressInLog);
            return;
        }
        // Reached through defaultManager() because the lambda captures no manager.
        defaultManager().successfullySubscribe(subscription);
    });
}

void EmailSubscriptionManager::sendSignUp(const EmailSubscription& subscription,
                                          std::function<void(bool accepted)> onAnswer)
{
    const auto& deployment = DeploymentSettings::current();
    if (!deployment) {
        spdlog::warn("Error {}", "no deployment of the message queue; the sign-up stays unsynced");
        // Answered later on the main queue, so onAnswer never runs inside its caller, just as with
        // a network answer.
        MainQueue::getSharedInstance().async([onAnswer = std::move(onAnswer)] { onAnswer(false); });
        return;
    }
    const ServerSettings& settings = ServerSettings::sharedInstance();
    // The server-side list is chosen by the subscription's offers flag.
    const std::string listName =
        subscription.offer ? settings.getSubscribedWithOffersListId() : settings.getSubscribedWithoutOffersListId();
    const std::string body = QueueMessages::signUpBody(listName, subscription.email, deployment->groupingId);
    const std::string url = deployment->queueUrl(kSignUpQueue) + "?" + QueueMessages::signUpQuery(body);
    auto answer = [email = subscription.email, onAnswer = std::move(onAnswer)](const HttpClient::Result& result) {
        // The address is erased before onAnswer runs, so a retry that onAnswer starts is not
        // skipped as already in flight.
        defaultManager().signUpsInFlight.erase(email);
        if (result.succeeded) {
            spdlog::warn("Response: {}", HttpClient::bodyForLog(result.body));
        } else {
            spdlog::warn("Error {}", result.error);
        }
        onAnswer(result.succeeded);
    };
    // Inserted before the request, so subscribePendingUsers skips this address until its answer
    // arrives.
    signUpsInFlight.insert(subscription.email);
    clientFor(*deployment).get(url, std::move(answer), kMaxQueueAnswerBytes);
}

void EmailSubscriptionManager::successfullySubscribe(const EmailSubscription& subscription)
{
    Session::getSharedInstance().successfullySubscribed(subscription);
    // The automatic run, not a forced one: only due or owed reports go.
    EmailReportSender().sendReports(false);
}

void EmailSubscriptionManager::subscribePendingUsers()
{
    const auto stored = Session::getSharedInstance().getEmailSubscriptions();
    if (stored) {
        std::size_t left = 0;
        for (const EmailSubscription& subscription : stored->subscriptions) {
            const bool waiting =
                std::find(signUpsWaiting.begin(), signUpsWaiting.end(), subscription) != signUpsWaiting.end();
            if (subscription.isSynced == 1 || waiting || signUpsInFlight.count(subscription.email) > 0) {
                continue;
            }
            // pendingSignUpsSent only grows within a launch (resetLaunchForTesting aside), so the
            // cap bounds everything sent plus waiting over the whole launch.
            if (pendingSignUpsSent + signUpsWaiting.size() < kMaxPendingSignUpsPerLaunch) {
                signUpsWaiting.push_back(subscription);
            } else {
                ++left;
            }
        }
        if (left > 0) {
            spdlog::warn("{} pending sign-ups wait for a later launch: one launch sends at most {}", left,
                         kMaxPendingSignUpsPerLaunch);
        }
        sendNextSignUpBatch();
    }
    // Runs even when nothing is pending; it returns at once when no subscription is stored.
    updateSubscriptionStatus();
}

// The sign-ups of one batch and the answers in so far.
struct EmailSubscriptionManager::SignUpBatch {
    // Shared by the callbacks of one batch and freed after the last of them.
    std::size_t sent = 0;
    std::size_t answered = 0;
    std::vector<EmailSubscription> accepted;
};

void EmailSubscriptionManager::sendNextSignUpBatch()
{
    // Only one batch is out at a time; signUpAnswered starts the next one.
    if (signUpBatchOut || signUpsWaiting.empty()) {
        return;
    }
    auto batch = std::make_shared<SignUpBatch>();
    std::vector<EmailSubscription> members;
    // Takes the oldest waiting sign-ups first, up to the batch size.
    while (!signUpsWaiting.empty() && members.size() < kSignUpBatchSize) {
        members.push_back(std::move(signUpsWaiting.front()));
        signUpsWaiting.pop_front();
    }
    batch->sent = members.size();
    pendingSignUpsSent += members.size();
    // Set before any request goes, so a call made during sending cannot start a second batch.
    signUpBatchOut = true;
    for (const EmailSubscription& subscription : members) {
        sendSignUp(subscription, [batch, subscription](bool accepted) {
            defaultManager().signUpAnswered(*batch, subscription, accepted);
        });
    }
}

void EmailSubscriptionManager::signUpAnswered(SignUpBatch& batch, const EmailSubscription& subscription, bool accepted)
{
    if (accepted) {
        batch.accepted.push_back(subscription);
    }
    // Every answer, accepted or not, counts toward completing the batch.
    if (++batch.answered < batch.sent) {
        return;
    }
    // The whole batch is in: the list is written once for it, and the
    // weekly rule runs once.
    signUpBatchOut = false;
    if (!batch.accepted.empty()) {
        // All of the batch's accepted sign-ups are written in one call, and sendReports runs once
        // instead of once per address.
        Session::getSharedInstance().successfullySubscribed(batch.accepted);
        EmailReportSender().sendReports(false);
    }
    sendNextSignUpBatch();
}

void EmailSubscriptionManager::resetLaunchForTesting()
{
    // signUpsInFlight and reportsInFlight are not cleared here; they follow answers still on their
    // way.
    signUpsWaiting.clear();
    signUpBatchOut = false;
    pendingSignUpsSent = 0;
    refusedThisLaunch.clear();
}

void EmailSubscriptionManager::updateSubscriptionStatus()
{
    const auto stored = Session::getSharedInstance().getEmailSubscriptions();
    if (!stored || !stored->hasSubscriptions()) {
        return;
    }
    // Marks everything stored as verified, then runs the automatic report rule once.
    Session::getSharedInstance().successfullyVerifiedAll();
    EmailReportSender().sendReports(false);
}

bool EmailSubscriptionManager::unSubscribeUser(const EmailSubscriptions& subscriptions)
{
    // Offline, nothing is removed and false is returned. Online with nothing stored, true is
    // returned and nothing changes.
    const bool reachable = EventTracker::defaultTracker().isReachable();
    if (reachable && subscriptions.hasSubscriptions()) {
        Session::getSharedInstance().removeEmailSubscriptions();
    }
    return reachable;
}

void EmailSubscriptionManager::sendStudentsProgress(const std::vector<EmailReportData>& reports,
                                                    ReportsAnswered answered, bool requested)
{
    auto batch = std::make_shared<ReportBatch>();
    batch->sent = reports.size();
    batch->accepted.assign(reports.size(), false);
    batch->done = std::move(answered);
    batch->requested = requested;
    if (requested) {
        // A weak reference: only the callbacks keep the batch alive, and isSendingRequestedReports
        // reads it.
        requestedBatch = batch;
    }
    if (reports.empty()) {
        // An empty call still settles, on the main queue, with an empty flag list.
        MainQueue::getSharedInstance().async([batch] { batch->settle(); });
        return;
    }
    const auto stored = Session::getSharedInstance().getEmailSubscriptions();
    const auto first = stored ? stored->getFirst() : std::nullopt;
    const auto& deployment = DeploymentSettings::current();
    if (!first || !deployment) {
        // Nothing can go: each report fails as an unanswered request would.
        const std::string why = !first ? "no subscribed address" : "no deployment of the message queue";
        // Each report is answered as refused, with no log record; every one is counted, so the
        // batch settles exactly once.
        MainQueue::getSharedInstance().async([batch, why] {
            for (std::size_t i = 0; i < batch->sent; ++i) {
                reportAnswered(false, why, std::nullopt);
                batch->count(i, false);
            }
        });
        return;
    }
    const std::string format = ServerSettings::sharedInstance().getProgressReportEmailSubjectFormat();
    const std::string url = deployment->queueUrl(kReportQueue);
    HttpClient& client = clientFor(*deployment);
    // Raised for the whole call before posting; each answer lowers it by one.
    reportsInFlight += reports.size();
    for (std::size_t index = 0; index < reports.size(); ++index) {
        const EmailReportData& report = reports[index];
        // A report without a learner is sent with an empty first name in its subject.
        const std::string firstName = report.student ? report.student->firstname().value_or("") : "";
        const std::string body = QueueMessages::reportBody(deployment->senderLine(), first->email,
                                                           QueueMessages::subject(format, firstName), report.email);
        const auto logRecordId = report.logRecordId;
        client.postForm(
            url, QueueMessages::reportFields(body, report.reportId),
            [batch, logRecordId, index](const HttpClient::Result& result) {
                --defaultManager().reportsInFlight;
                reportAnswered(result.succeeded, result.succeeded ? result.body : result.error, logRecordId);
                batch->count(index, result.succeeded);
            },
            kMaxQueueAnswerBytes);
    }
}

bool EmailSubscriptionManager::isStillSubscribed(const std::string& email)
{
    const auto stored = Session::getSharedInstance().getEmailSubscriptions();
    if (!stored) {
        return false;
    }
    // An exact, case-sensitive comparison against the stored addresses.
    return std::any_of(stored->subscriptions.begin(), stored->subscriptions.end(),
                       [&email](const EmailSubscription& subscription) { return subscription.email == email; });
}

bool EmailSubscriptionManager::isSendingRequestedReports() const
{
    const auto batch = requestedBatch.lock();
    // False once the batch is freed or every answer is in.
    return batch && batch->answered < batch->sent;
}

void EmailSubscriptionManager::reportAnswered(bool accepted, const std::string& answerOrError,
                                              std::optional<std::int32_t> logRecordId)
{
    // Only this report's own record: another learner's answer, accepted or
    // not, says nothing about this one.
    const auto record = logRecordId ? UserEmailLog::findByEntityId(*logRecordId) : nullptr;
    if (accepted) {
        logSubscriptionEvent(kReportAcceptedAction);
        spdlog::warn("Response: {}", HttpClient::bodyForLog(answerOrError));
        // If the record is not marked sent, no new week is started.
        if (!record || !record->markSent()) {
            return;
        }
        // The learner's week restarts at this acceptance.
        const auto stored = Session::getSharedInstance().getEmailSubscriptions();
        if (const auto first = stored ? stored->getFirst() : std::nullopt; first && record->studentId()) {
            // Starts the learner's next week under the first stored address.
            UserEmailLog::findOrCreateQueuedRecord(first->email, *record->studentId());
        }
        return;
    }
    logSubscriptionEvent(kReportFailedAction);
    if (logRecordId) {
        // Refused ids are checked by the report sender, so the automatic run does not retry them
        // until the next launch.
        defaultManager().refusedThisLaunch.insert(*logRecordId);
    }
    if (record && record->status() == RecordStatus::QUEUED) {
        // Only a record that is still queued counts the failure.
        record->countFailedAttempt();
    }
    spdlog::warn("Error: {}", answerOrError);
}

} // namespace quorvane
