#pragma once
// One learner as the analytics profile sees it: the login and the grade's
// code ("Unknown" when missing). A plain value, copied in and out.
#include <string>

namespace quorvane::analytics {

class StudentGrade {
public:
    StudentGrade(std::string studentName, std::string gradeCode)
        : name(std::move(studentName)), grade(std::move(gradeCode))
    {}

    std::string getName() const { return name; }
    std::string getGrade() const { return grade; }

private:
    std::string name;
    std::string grade;
};

} // namespace quorvane::analytics
