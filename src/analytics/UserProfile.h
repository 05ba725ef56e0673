#pragma once
// What the analytics services are told about the user when the parent is
// identified: the parent's address (empty when none is known), the learners
// in ascending order of login, the app name and code. A value: the learners
// are held by value, so nothing leaks when a step after the build throws.
#include <string>
#include <vector>

#include "analytics/StudentGrade.h"

namespace quorvane::analytics {

class UserProfile {
public:
    void setEmail(std::string value) { email = std::move(value); }
    void setAppName(std::string value) { appName = std::move(value); }
    void setAppCode(std::string value) { appCode = std::move(value); }
    void setStudents(std::vector<StudentGrade> value) { students = std::move(value); }

    std::string getEmail() const { return email; }
    std::string getAppName() const { return appName; }
    std::string getAppCode() const { return appCode; }
    const std::vector<StudentGrade>& getStudents() const { return students; }

private:
    std::string email;
    std::vector<StudentGrade> students;
    std::string appName;
    std::string appCode;
};

} // namespace quorvane::analytics
