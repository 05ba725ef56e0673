/*
 * Gives the default batch bootstrap, which calls bootstrapForStudent once per learner with an
 * empty code list, and so covers every skill type. It skips null learners and learners without an
 * entity id.
 */
#include "data/services/SkillSummaryBootstrapper.h"

#include "data/model/Student.h"

namespace quorvane {

void SkillSummaryBootstrapper::bootstrapForStudents(const std::vector<std::shared_ptr<Student>>& students,
                                                    const std::shared_ptr<ManagedObjectContext>& context)
{
    for (const auto& student : students) {
        if (const auto id = student ? student->entityId() : std::nullopt) {
            bootstrapForStudent(*id, {}, context);
        }
    }
}

} // namespace quorvane
