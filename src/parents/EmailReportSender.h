#pragma once
// When the progress reports go: each learner's once a week after that
// learner's queued log record (UserEmailLog), or every learner's at once
// when a parent asks. Stateless (what is out is the manager's); callers
// make one per use. Main thread.
#include <string>

namespace quorvane {

class EmailReportSender {
public:
    static constexpr const char* kSentTitle = "Reports Sent!";
    static constexpr const char* kSentMessage =
        "We have sent you the progress report, you should get it in a few minutes.";
    static constexpr const char* kNotSentTitle = "Unable to send reports!";
    static constexpr const char* kNotSentMessage =
        "The progress report could not be sent just now. We will try again later.";
    static constexpr const char* kButton = "OK";
    static constexpr const char* kThresholdNotReached = "Threshold not reached not sending reports!";
    static constexpr const char* kAlreadySending =
        "Reports of an earlier run are still on their way; not sending again";
    static constexpr const char* kAddressRemoved =
        "The parent's address was removed (in this app or a sibling one); no report is sent";
    static constexpr const char* kNotOfferedHere = "Progress reports are offered in India only; the weekly run waits";

    // Sends the report of each learner whose week is over, or of every
    // learner when `forced`, never to an address marked removed, and the
    // weekly run only in India. A forced send tells the parent, once every
    // report is answered, whether one got through; another forced send
    // before then sends nothing. An automatic run while reports are still
    // unanswered sends nothing: the two halves of the split-screen result
    // trigger together, and the records change only with the answers.
    void sendReports(bool forced) const;
    // Cancels the queued week; nothing in the game calls it.
    void stopSendingReports() const;
};

} // namespace quorvane
