#pragma once
// One learner's rendered progress report, ready to be mailed.
#include <memory>
#include <string>

#include "data/model/Student.h"

namespace quorvane {

struct EmailReportData {
    std::string email; // the rendered HTML
    std::shared_ptr<Student> student;
};

} // namespace quorvane
