#pragma once
// Renders the weekly progress report of each learner on the device.
// (A minimal stand-in: a short greeting per learner.)
#include <string>
#include <vector>

#include "data/subscriptions/EmailSubscription.h"
#include "parents/EmailReportData.h"

namespace quorvane {

class EmailReportBuilder {
public:
    // One report per learner, in the store's order.
    std::vector<EmailReportData> buildReports(const EmailSubscription& subscription) const;
    EmailReportData buildReportFor(const Student& student, const std::string& templateText,
                                   const EmailSubscription& subscription) const;
};

} // namespace quorvane
