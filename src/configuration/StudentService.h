#pragma once
// Keeps the learner list shared with the maker's other apps in both stores
// and merges changes into it: on load the shared list replaces the local one;
// every change is written locally, then globally. The list's JSON errors are
// thrown to the caller and leave the stores as they were. One instance for
// the process, created on first use and never destroyed.
#include <string>
#include <vector>

#include "configuration/StudentRecord.h"

namespace quorvane::configuration {

class StudentService {
public:
    static StudentService& getInstance();

    // Replaces the local list by the shared one (also when that is empty).
    virtual void load();
    virtual std::vector<StudentRecord> getGlobalStudents();
    virtual std::vector<StudentRecord> getLocalStudents();
    virtual ~StudentService() = default;

    // Makes `student` the active learner: every record of its login, in
    // whatever letters, takes its name, grade and grade id and is revived
    // when deleted (a second record of one learner would let a sibling's
    // removal of one spelling leave the other); appended when none is
    // there. The others are deactivated.
    void addOrUpdateStudent(const StudentRecord& student);
    // Marks every record of the login of `student` deleted, in whatever
    // letters; when the active learner goes, the first learner not deleted
    // becomes active.
    void removeStudent(const StudentRecord& student);
    // Writes the list locally, then globally; a list longer than
    // StudentRecord::kMaxLearners is not written (logged).
    void saveStudents(const std::vector<StudentRecord>& students);

    static constexpr char loadedDiagnostic[] = "Students: ";
    static constexpr char savedDiagnostic[] = "updated Students: ";

protected:
    StudentService() = default;

private:
    // The local list, else the shared one.
    std::vector<StudentRecord> currentStudents();
};

} // namespace quorvane::configuration
