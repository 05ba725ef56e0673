/*
 * Maps the learner-to-result-type switch onto the store; starting rows come from the shared
 * switch-record helpers, with a filter deciding which ones start enabled.
 */
#include "data/model/StudentResultType.h"

#include "data/model/ResultType.h"

namespace quorvane {

EntityDescription StudentResultType::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<StudentResultType>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::isEnabled);
    entity.addToOne(Relationships::resultType.name, "ResultType");
    entity.addToOne(Relationships::student.name, "Student");
    return entity;
}

std::shared_ptr<ResultType> StudentResultType::resultType() const
{
    return relatedObject<ResultType>(Relationships::resultType.name);
}

void StudentResultType::setResultType(const std::shared_ptr<ResultType>& value)
{
    setObjectForKey(Relationships::resultType.name, value);
}

void StudentResultType::bootstrapForStudent(std::int32_t studentId)
{
    // Only a type whose code equals kEnabledAtCreation passes; every other type still gets a row,
    // switched off.
    bootstrapRowsForStudent(studentId, [](const ResultType& type) { return type.code() == kEnabledAtCreation; });
}

void StudentResultType::bootstrapForStudents(const std::vector<std::shared_ptr<Student>>& students,
                                             const Context& context)
{
    // Same code test for each learner in the batch, run in the caller's context.
    bootstrapRowsForStudents(
        students, [](const ResultType& type) { return type.code() == kEnabledAtCreation; }, context);
}

} // namespace quorvane
