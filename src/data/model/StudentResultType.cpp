#include "data/model/StudentResultType.h"

#include "data/model/ResultType.h"

namespace quorvane {

EntityDescription StudentResultType::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<StudentResultType>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("isEnabled", EntityDescription::AttributeType::Flag);
    entity.addToOne("resultType", "ResultType");
    entity.addToOne("student", "Student");
    return entity;
}

std::shared_ptr<ResultType> StudentResultType::resultType() const
{
    return relatedObject<ResultType>("resultType");
}

void StudentResultType::setResultType(const std::shared_ptr<ResultType>& value)
{
    setObjectForKey("resultType", value);
}

void StudentResultType::bootstrapForStudent(std::int32_t studentId)
{
    bootstrapRowsForStudent(studentId, [](const ResultType& type) { return type.code() == kEnabledAtCreation; });
}

} // namespace quorvane
