#include "parents/EmailReportBuilder.h"

#include "data/accounts/StudentFacade.h"

namespace quorvane {

std::vector<EmailReportData> EmailReportBuilder::buildReports(const EmailSubscription& subscription) const
{
    std::vector<EmailReportData> reports;
    for (const auto& student : StudentFacade::getSharedInstance().fetchAllStudents()) {
        reports.push_back(buildReportFor(*student, {}, subscription));
        reports.back().student = student;
    }
    return reports;
}

EmailReportData EmailReportBuilder::buildReportFor(const Student& student, const std::string&,
                                                   const EmailSubscription&) const
{
    return EmailReportData{"<p>Hi " + student.firstname().value_or("") + "</p>\n", nullptr};
}

} // namespace quorvane
