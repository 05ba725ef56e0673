#pragma once
// The parent's report subscription on the network side: records a
// subscription and signs the address up to the mailing list through the
// message queue, re-sends sign-ups that did not get through once the
// network is back, forgets a subscription, and drops one report message
// per learner into the report queue. One instance per process; main
// thread (the queue's answers come back on the main queue).
//
// No failure loses a subscription: an unanswered sign-up stays unsynced and
// goes again at the next network change. Pending sign-ups go in batches,
// their list written once a batch, and a launch sends a bounded number of
// them: a list of thousands (a file of an old version, or not ours) costs a
// launch a few writes, and the game still quits at once. Each report is settled by its own
// answer: an accepted one turns its learner's queued log record "SENT" and
// starts that learner's next week; a failed one counts an attempt against
// it, and it stays for the next trigger, sent again under the same id.
// Log lines never carry an address: they say "<email>".
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/subscriptions/EmailSubscriptions.h"
#include "parents/EmailReportData.h"

namespace quorvane {

class EmailSubscriptionManager {
public:
    static constexpr const char* kSignUpQueue = "subscriber-user-to-list";
    static constexpr const char* kReportQueue = "send-email-report";
    static constexpr const char* kAddressInLog = "<email>";
    // The queue answers with a short receipt; nothing longer is read.
    static constexpr std::size_t kMaxQueueAnswerBytes = 16 * 1024;
    static constexpr const char* kAnalyticsCategory = "Parent";
    static constexpr const char* kAnalyticsLabel = "Unknown";
    static constexpr const char* kReportAcceptedAction = "EmailSubscriptionSendReportsSuccess";
    static constexpr const char* kReportFailedAction = "EmailSubscriptionSendReportsFailed";
    // Pending sign-ups go this many at a time; the answers of a batch are
    // written to the list together, once the last is in.
    static constexpr std::size_t kSignUpBatchSize = 10;
    // The most pending sign-ups one launch sends; the rest wait for later
    // launches. A parent has one address: more are a list we never wrote.
    static constexpr std::size_t kMaxPendingSignUpsPerLaunch = 20;

    // Told once every report of one call has been answered: for each
    // report, in the order given, whether the queue accepted it.
    using ReportsAnswered = std::function<void(const std::vector<bool>& accepted)>;
    // Told once whether the queue accepted a sign-up; false as well when it
    // never left the machine (no deployment, no network).
    using SignUpAnswered = std::function<void(bool accepted)>;

    static EmailSubscriptionManager& defaultManager();

    // Stores the address as the one subscription and signs it up; false,
    // with nothing stored or sent, for an address that is not valid.
    bool subscribeUser(const std::string& email, bool offers, SignUpAnswered answered = {});
    // The address a sibling app shared, at launch. The parent's stored
    // choice of offers is kept (`offersIfNew` only for an address with no
    // stored choice), and a sign-up goes only for an address that is new
    // here; one stored but never confirmed goes with the pending sign-ups
    // once the network is known. Answers whether a sign-up was sent.
    bool adoptSharedAddress(const std::string& email, bool offersIfNew);
    // A sibling app removed the parent's address: the subscription is
    // forgotten here at once, online or not (nothing is sent for it), so
    // no report of this launch goes to it.
    void forgetRemovedAddress(const EmailSubscriptions& subscriptions);
    // Sends the list sign-up; an accepted one marks the record synced.
    void tryRemoteSubscription(const EmailSubscription& subscription, SignUpAnswered answered = {});
    // The sign-up was accepted: synced, then the weekly report rule runs.
    void successfullySubscribe(const EmailSubscription& subscription);
    // The network is back: unsynced sign-ups go again (in batches, within
    // the launch's bound), then updateSubscriptionStatus().
    void subscribePendingUsers();
    // Every stored subscription counts as verified (one write, none when
    // all were); the weekly rule runs.
    void updateSubscriptionStatus();
    // Pending sign-ups sent by this launch, answered or not.
    std::size_t getPendingSignUpsSent() const { return pendingSignUpsSent; }
    // A new launch as far as pending sign-ups and refused reports go (tests).
    void resetLaunchForTesting();
    // Whether the queue refused this log record's report during this launch:
    // the parent is told it goes again at the next launch or tap, so the
    // automatic runs of this launch leave it.
    bool wasRefusedThisLaunch(std::int32_t logRecordId) const { return refusedThisLaunch.count(logRecordId) > 0; }
    // Forgets the subscriptions when the network is reachable; answers
    // whether it was.
    bool unSubscribeUser(const EmailSubscriptions& subscriptions);
    // One report message per element to the first stored address, all at
    // once. `requested`: a parent asked for them (isSendingRequestedReports).
    void sendStudentsProgress(const std::vector<EmailReportData>& reports, ReportsAnswered answered = {},
                              bool requested = false);
    // Reports handed to the queue and not yet answered.
    std::size_t getReportsInFlight() const { return reportsInFlight; }
    // Reports a parent asked for are out: from their send until the last
    // answer, when kRequestedReportsSettled is posted (after their
    // ReportsAnswered).
    bool isSendingRequestedReports() const;
    static constexpr const char* kRequestedReportsSettled = "RequestedReportsSettled";

private:
    EmailSubscriptionManager() = default;

    // Whether the address is still the stored subscription's.
    static bool isStillSubscribed(const std::string& email);
    static void reportAnswered(bool accepted, const std::string& answerOrError,
                               std::optional<std::int32_t> logRecordId);

    struct ReportBatch;
    struct SignUpBatch;

    // One sign-up request; `onAnswer` hears whether the queue accepted it
    // (false too when it never left the machine).
    void sendSignUp(const EmailSubscription& subscription, std::function<void(bool accepted)> onAnswer);
    // Sends the next batch of waiting sign-ups, unless one is out.
    void sendNextSignUpBatch();
    void signUpAnswered(SignUpBatch& batch, const EmailSubscription& subscription, bool accepted);

    std::size_t reportsInFlight = 0;
    // Alive while any of its answers can still come.
    std::weak_ptr<ReportBatch> requestedBatch;
    // Addresses whose sign-up awaits its answer: the network's first report
    // at launch must not send a second one for them.
    std::set<std::string> signUpsInFlight;
    // This launch's pending sign-ups not yet sent, in the list's order.
    std::deque<EmailSubscription> signUpsWaiting;
    bool signUpBatchOut = false;
    std::size_t pendingSignUpsSent = 0;
    std::set<std::int32_t> refusedThisLaunch;
};

} // namespace quorvane
