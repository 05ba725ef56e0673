#pragma once
// Learner accounts as the learner screens see them: look a learner up by
// name or create it, with every row it needs, from a typed name and a grade;
// announce a new learner to analytics; keep the learner list shared with
// sibling apps up to date; delete a learner with all its data. One shared
// instance, created on first use; the delegate is held weakly.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quorvane {

class ManagedObjectContext;
class Student;
class StudentInformationDelegate;

class StudentFacade {
public:
    static StudentFacade& getSharedInstance();

    std::shared_ptr<StudentInformationDelegate> delegate() const { return informationDelegate.lock(); }
    void setDelegate(const std::shared_ptr<StudentInformationDelegate>& value) { informationDelegate = value; }

    // Finds the learner (logins compare in lower case) or creates it in the
    // grade with that entityId, tells the delegate and adds or updates the
    // learner in the shared learner list.
    void fetchStudentInformation(const std::string& login, std::int32_t gradeId);
    std::shared_ptr<Student> fetchStudentByLogin(const std::string& login);
    std::vector<std::shared_ptr<Student>> fetchAllStudents();
    // The number of learners.
    std::size_t count();
    // Creates the parent account when there is none, then the learner with
    // its skill summaries, scene rows, level, domain and result-type switches,
    // saved together. The learner as found afterwards; null when it could not
    // be created (nothing of it is kept then).
    std::shared_ptr<Student> createParentAndStudentIfRequired(const std::string& login, std::int32_t gradeId);
    // Deletes the learner of that login (compared in lower case) and every row
    // that depends on it; the parent account stays. Ending the learner's
    // session and removing it from the shared list are the caller's.
    void deleteStudentWithLogin(const std::string& login);
    // Deletes the learner and every row that depends on it from its
    // context, without saving (for work that saves once at its end), and
    // records her removal with that save. `listed`: the shared learner list
    // says the removal already (it asked for it).
    static void deleteStudentRows(const std::shared_ptr<Student>& student, bool listed);
    // Tells the shared learner list each removal the store records and the
    // list may not say (a kill between the store's save and the list's
    // write): every record of the login is marked deleted, and the store
    // notes what the list says. The logins the list could not be told of,
    // which no one may make again from it.
    std::set<std::string> shareRemovals();

private:
    StudentFacade() = default;
    // Creates the learner's rows in the context and saves them once; false
    // (with every new row discarded) when the save fails.
    static bool createStudentRows(const std::string& login, std::int32_t gradeId,
                                  const std::shared_ptr<ManagedObjectContext>& context);
    // Deletes the rows that depend on the learner, in dependency order; not
    // saved.
    static void deleteDependentRows(std::int32_t studentId);
    void postStudentCreated(const std::shared_ptr<Student>& student);
    void updateSharedLearnerList(const std::shared_ptr<Student>& student, std::int32_t gradeId);

    std::weak_ptr<StudentInformationDelegate> informationDelegate;
};

} // namespace quorvane
