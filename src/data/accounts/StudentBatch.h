#pragma once
// Many new learners at once, each with every row a learner needs (skill
// summaries, scenes, level, domain and result-type switches), made in one
// context and saved in one transaction: the learner list shared with sibling
// apps can hold thousands. The parent account is made too when there is
// none. Rows are numbered from one answer per entity, so nothing is queried
// per learner; nothing else may save the context between the first add and
// save. Used on the main thread by the shared learner import.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

class Grade;
class ManagedObjectContext;
class Student;
class User;

class StudentBatch {
public:
    explicit StudentBatch(std::shared_ptr<ManagedObjectContext> context);

    // A new learner named as given (the login is the name lower-cased), in
    // the grade; not saved. Null when no learner can be made (no
    // skill-summary bootstrapper, no parent account).
    std::shared_ptr<Student> add(const std::string& name, const std::shared_ptr<Grade>& grade);
    std::size_t size() const { return students.size(); }
    // Makes the learners' other rows and saves the context once. On failure
    // every new row is discarded and false returned with the reason.
    bool save(std::string* error = nullptr);

private:
    bool prepare();
    void discard();

    std::shared_ptr<ManagedObjectContext> context;
    std::vector<std::shared_ptr<Student>> students;
    std::shared_ptr<User> parent;
    bool newParent = false;
    bool prepared = false;
    std::int32_t firstStudentId = 1;
    std::int32_t nextStudentId = 1;
};

} // namespace quorvane
