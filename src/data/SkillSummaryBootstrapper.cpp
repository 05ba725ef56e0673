/*
 * Keeps one process-wide installed SkillSummaryBootstrapper, which install replaces and installed
 * reads, and runs bootstrapping over a list of students.
 */
#include "data/SkillSummaryBootstrapper.h"

#include <utility>

#include "data/Student.h"

namespace quorvane {

namespace {
std::shared_ptr<SkillSummaryBootstrapper>& slot()
{
    // As a function-local static, the slot exists before any install call, whatever the order of
    // static initialization.
    static std::shared_ptr<SkillSummaryBootstrapper> bootstrapper;
    return bootstrapper;
}
} // namespace

void SkillSummaryBootstrapper::bootstrapForStudents(const std::vector<std::shared_ptr<Student>>& students,
                                                    const std::shared_ptr<ManagedObjectContext>& context)
{
    for (const auto& student : students) {
        // Null students and students without an entityId are skipped.
        if (const auto id = student ? student->entityId() : std::nullopt)
            bootstrapForStudent(*id, {}, context);
    }
}

std::shared_ptr<SkillSummaryBootstrapper> SkillSummaryBootstrapper::installed()
{
    return slot();
}

void SkillSummaryBootstrapper::install(std::shared_ptr<SkillSummaryBootstrapper> bootstrapper)
{
    slot() = std::move(bootstrapper);
}

} // namespace quorvane
