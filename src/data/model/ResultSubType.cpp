#include "data/model/ResultSubType.h"

#include "data/model/ResultType.h"

namespace quorvane {

EntityDescription ResultSubType::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<ResultSubType>(); });
    entity.addAttribute("entityId", EntityDescription::AttributeType::Integer);
    entity.addAttribute("code", EntityDescription::AttributeType::Text);
    entity.addAttribute("name", EntityDescription::AttributeType::Text);
    entity.addAttribute("subTypeEnumValue", EntityDescription::AttributeType::Integer);
    entity.addToOne("resultType", "ResultType");
    return entity;
}

std::shared_ptr<ResultType> ResultSubType::resultType() const
{
    return relatedObject<ResultType>("resultType");
}

void ResultSubType::setResultType(const std::shared_ptr<ResultType>& value)
{
    setObjectForKey("resultType", value);
}

bool ResultSubType::isOneOf(const std::set<std::int32_t>& values) const
{
    const auto value = subTypeEnumValue();
    return value && values.count(*value) > 0;
}

} // namespace quorvane
