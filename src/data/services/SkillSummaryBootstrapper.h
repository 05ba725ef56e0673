#pragma once
// Makes a learner's skill summaries. The rows are learner data, but the
// rules that fill them (which skill types, which are switched on by the
// learner's grade) belong to the skill-progress folder, which installs its
// implementation here at start-up. Learner creation refuses to run without
// one: a learner without summaries would make the next start reset the store.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/ServiceSlot.h"

namespace quorvane {

class ManagedObjectContext;
class Student;

class SkillSummaryBootstrapper {
public:
    virtual ~SkillSummaryBootstrapper() = default;

    // One summary per skill type of the skills with those codes (every skill
    // type when the list is empty), made in the context; does not save.
    virtual void bootstrapForStudent(std::int32_t studentId, const std::vector<std::string>& skillCodes,
                                     const std::shared_ptr<ManagedObjectContext>& context) = 0;
    // Every skill type's summary for each of many new learners, as
    // bootstrapForStudent with no codes does for one; does not save. A
    // batch of thousands must not cost a store query per learner.
    virtual void bootstrapForStudents(const std::vector<std::shared_ptr<Student>>& students,
                                      const std::shared_ptr<ManagedObjectContext>& context);

    // The skill-progress folder's bootstrapper; empty until installed, and
    // emptied by installing nullptr (tests).
    static inline ServiceSlot<std::shared_ptr<SkillSummaryBootstrapper>> slot;
};

} // namespace quorvane
