/*
 * Moves the learner list between its two stores. load reads the shared list through
 * StudentGlobalServiceHandler, drops out-of-bounds records and overwrites the local copy. Edits
 * start from currentStudents, which prefers the local list and falls back to the shared one, and
 * they match records by login. Each edit ends in saveStudents, which writes locally first and then
 * globally. Read and parse errors propagate from get or listFromJson before any store is written.
 */
#include "configuration/StudentService.h"

#include <iostream>

#include <spdlog/spdlog.h>

#include "configuration/ConfigurationKeys.h"
#include "configuration/LocalStore.h"
#include "configuration/StudentGlobalServiceHandler.h"

namespace quorvane::configuration {

StudentService& StudentService::getInstance()
{
    static auto* instance = new StudentService();
    return *instance;
}

void StudentService::load()
{
    std::size_t refused = 0;
    // A source_unreadable or parse exception leaves from here, before setLocalValue, so an
    // unusable shared list never empties the local copy.
    const std::vector<StudentRecord> students =
        StudentRecord::listFromJson(StudentGlobalServiceHandler::getInstance().get(), &refused);
    // The count, not the list: a list of hundreds of learners printed at
    // every start buries every other line of the log.
    spdlog::info("{}{} in the shared learner list", loadedDiagnostic, students.size());
    if (refused > 0) {
        spdlog::warn("The shared learner list holds {} records with a name longer than {} bytes or a grade longer "
                     "than {}, or a control character in either; they are no learners and are left out",
                     refused, StudentRecord::kMaxNameBytes, StudentRecord::kMaxGradeBytes);
    }
    // The list is serialised again rather than copied, so the local copy holds only the records
    // within bounds.
    setLocalValue(ConfigurationKeys::students, StudentRecord::listToJson(students));
}

std::vector<StudentRecord> StudentService::getGlobalStudents()
{
    return StudentRecord::listFromJson(StudentGlobalServiceHandler::getInstance().get());
}

std::vector<StudentRecord> StudentService::getLocalStudents()
{
    std::string text = getLocalValue(ConfigurationKeys::students);
    // An absent local value reads as an empty list, instead of the empty string being passed to
    // the parser.
    return StudentRecord::listFromJson(text.empty() ? std::string(StudentGlobalServiceHandler::emptyList) : text);
}

void StudentService::addOrUpdateStudent(const StudentRecord& student)
{
    std::vector<StudentRecord> students = currentStudents();
    const std::string login = student.login();
    bool found = false;
    for (StudentRecord& record : students) {
        // Logins are compared, so records named "Ana" and "ana" both match, and every matching
        // record is rewritten, not just the first.
        if (record.login() == login) {
            record.name = student.name;
            record.grade = student.grade;
            record.grade_id = student.grade_id;
            record.deleted = false;
            record.active = true;
            found = true;
        } else {
            // In the same pass every other login is deactivated, so afterwards only records of
            // this login are active.
            record.active = false;
        }
    }
    if (!found) {
        // A new learner keeps the active and deleted flags of the record passed in; unlike matched
        // records, it is not forced active.
        students.push_back(student);
    }
    saveStudents(students);
}

void StudentService::removeStudent(const StudentRecord& student)
{
    // Like adding, start from the shared list when the local one is empty:
    // saving an empty local list would erase the learners of every app.
    std::vector<StudentRecord> students = currentStudents();
    const std::string login = student.login();
    bool removedWasActive = false;
    for (StudentRecord& record : students) {
        if (record.login() != login) {
            continue;
        }
        // Remembers whether any record of the login was active before the flags are cleared just
        // below.
        removedWasActive = removedWasActive || record.active;
        record.deleted = true;
        record.active = false;
    }
    if (removedWasActive) {
        // Activates the first non-deleted record in list order; if every record is deleted, none
        // becomes active.
        for (StudentRecord& record : students) {
            if (!record.deleted) {
                record.active = true;
                break;
            }
        }
    }
    saveStudents(students);
}

std::vector<StudentRecord> StudentService::currentStudents()
{
    std::vector<StudentRecord> students = getLocalStudents();
    // Only an empty local list falls back to the shared one; a local list that fails to parse
    // still throws.
    return students.empty() ? getGlobalStudents() : students;
}

void StudentService::saveStudents(const std::vector<StudentRecord>& students)
{
    // Neither this app nor its siblings would read a longer list back.
    if (students.size() > StudentRecord::kMaxLearners) {
        spdlog::error("The learner list is not saved: it would hold {} learners, more than the {} it may",
                      students.size(), StudentRecord::kMaxLearners);
        return;
    }
    std::string text = StudentRecord::listToJson(students);
    // The whole list is printed to standard output after the savedDiagnostic prefix, with no
    // trailing newline.
    std::cout << savedDiagnostic << text << std::flush;
    setLocalValue(ConfigurationKeys::students, text);
    StudentGlobalServiceHandler::getInstance().set(text);
}

} // namespace quorvane::configuration
