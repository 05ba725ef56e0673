#pragma once
// Told by StudentFacade when the learner asked for is known: found, or
// created just now. The learner-selection screen implements it and is held
// weakly by the facade.
#include <memory>

namespace quorvane {

class Student;

class StudentInformationDelegate {
public:
    virtual ~StudentInformationDelegate() = default;

    // The learner (null when creating it failed) and whether it was created
    // by this request.
    virtual void studentInformationAvailable(const std::shared_ptr<Student>& student, bool isNewStudent) = 0;
};

} // namespace quorvane
