/*
 * Maps the learner-to-domain switch onto the store; creating a learner's rows is handed to the
 * shared switch-record helpers, with a filter that chooses which rows start switched on.
 */
#include "data/model/StudentDomain.h"

#include "data/model/Domain.h"

namespace quorvane {

EntityDescription StudentDomain::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<StudentDomain>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::isEnabled);
    entity.addToOne(Relationships::domain.name, "Domain");
    entity.addToOne(Relationships::student.name, "Student");
    return entity;
}

std::shared_ptr<Domain> StudentDomain::domain() const
{
    return relatedObject<Domain>(Relationships::domain.name);
}

void StudentDomain::setDomain(const std::shared_ptr<Domain>& value)
{
    setObjectForKey(Relationships::domain.name, value);
}

void StudentDomain::bootstrapForStudent(std::int32_t studentId)
{
    // The filter accepts every Domain, so each created row starts enabled.
    bootstrapRowsForStudent(studentId, [](const Domain&) { return true; });
}

void StudentDomain::bootstrapForStudents(const std::vector<std::shared_ptr<Student>>& students, const Context& context)
{
    // Same filter as the single-learner path, applied to each learner in the caller's context.
    bootstrapRowsForStudents(
        students, [](const Domain&) { return true; }, context);
}

} // namespace quorvane
