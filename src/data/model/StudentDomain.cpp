#include "data/model/StudentDomain.h"

#include "data/model/Domain.h"

namespace quorvane {

EntityDescription StudentDomain::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<StudentDomain>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("isEnabled", EntityDescription::AttributeType::Flag);
    entity.addToOne("domain", "Domain");
    entity.addToOne("student", "Student");
    return entity;
}

std::shared_ptr<Domain> StudentDomain::domain() const
{
    return relatedObject<Domain>("domain");
}

void StudentDomain::setDomain(const std::shared_ptr<Domain>& value)
{
    setObjectForKey("domain", value);
}

void StudentDomain::bootstrapForStudent(std::int32_t studentId)
{
    bootstrapRowsForStudent(studentId, [](const Domain&) { return true; });
}

} // namespace quorvane
