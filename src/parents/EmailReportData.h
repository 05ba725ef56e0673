#pragma once
// One learner's rendered progress-report e-mail: the HTML text and the
// learner it is about. Made by EmailReportBuilder, handed to the report
// sender, which puts one message per learner on the queue.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "data/model/Student.h"

namespace quorvane {

struct EmailReportData {
    EmailReportData() = default;
    EmailReportData(std::string email, std::shared_ptr<Student> student)
        : email(std::move(email)), student(std::move(student))
    {}

    // The rendered HTML; empty when the template could not be read or rendered.
    std::string email;
    std::shared_ptr<Student> student;
    // The learner's queued log record the answer settles, and the id the
    // message carries (UserEmailLog::reportId); none for a report sent
    // outside the weekly log (a tool's).
    std::optional<std::int32_t> logRecordId;
    std::string reportId;
};

} // namespace quorvane
