#pragma once
// When the progress reports go: each learner's once a week after that
// learner's queued log record (UserEmailLog), or every learner's at once
// when a parent asks. A report sent and refused is owed: it goes again at
// the next trigger, however much of its week is left. Stateless (what is
// out is the manager's); callers make one per use. Main thread.
#include <string>
#include <vector>

#include "platform/foundation/AlertCenter.h"

namespace quorvane {

class EmailReportSender {
public:
    static constexpr const char* kSentTitle = "Reports Sent!";
    static constexpr const char* kSentMessage =
        "We have sent you the progress report, you should get it in a few minutes.";
    static constexpr const char* kNotSentTitle = "Unable to send reports!";
    static constexpr const char* kNotSentMessage =
        "The progress report could not be sent just now. We will try again the next time the game is opened, or "
        "tap \"Get Report Now!\" to try now.";
    // Some learners' reports went and others did not: the first {} is
    // "report" or "reports" and the second the learners, for each half.
    static constexpr const char* kPartlySentTitle = "Some Reports Sent";
    static constexpr const char* kPartlySentFormat =
        "We have sent the progress {} of {}. The {} of {} could not be sent just now; we will try again the next "
        "time the game is opened, or tap \"Get Report Now!\" to try now.";
    static constexpr const char* kButton = "OK";
    static constexpr const char* kThresholdNotReached = "Threshold not reached not sending reports!";
    static constexpr const char* kAlreadySending =
        "Reports of an earlier run are still on their way; not sending again";
    static constexpr const char* kAddressRemoved =
        "The parent's address was removed (in this app or a sibling one); no report is sent";
    static constexpr const char* kNotOfferedHere = "Progress reports are offered in India only; the weekly run waits";

    // Sends the report of each learner whose week is over or whose report
    // is owed, or of every learner when `forced`, never to an address
    // marked removed; the weekly run only in India, owed reports anywhere.
    // A forced send tells the parent, once every report is answered, which
    // learners' reports went and which will be tried again; another forced
    // send before then sends nothing. An automatic run while reports are
    // still unanswered sends nothing: the two halves of the split-screen
    // result trigger together, and the records change only with the answers.
    void sendReports(bool forced) const;
    // Cancels the queued week; nothing in the game calls it.
    void stopSendingReports() const;

    // What a parent who asked for the reports is told: the learners whose
    // reports were accepted and those whose were not, by name.
    static AlertCenter::Alert requestedReportsAlert(const std::vector<std::string>& sent,
                                                    const std::vector<std::string>& notSent);
    // "Mia", "Mia and Bo", "Mia, Bo and Ann".
    static std::string joinedNames(const std::vector<std::string>& names);
};

} // namespace quorvane
