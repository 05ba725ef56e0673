/*
 * Describes the ResultSubType entity, with a to-one link to ResultType, and reads or sets that
 * link by the relationship's name.
 */
#include "data/model/ResultSubType.h"

#include "data/model/ResultType.h"

namespace quorvane {

EntityDescription ResultSubType::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<ResultSubType>(); });
    entity.addAttribute(kEntityIdAttribute);
    entity.addAttribute(Attributes::code);
    entity.addAttribute(Attributes::name);
    entity.addAttribute(Attributes::subTypeEnumValue);
    entity.addToOne(Relationships::resultType.name, "ResultType");
    return entity;
}

std::shared_ptr<ResultType> ResultSubType::resultType() const
{
    return relatedObject<ResultType>(Relationships::resultType.name);
}

void ResultSubType::setResultType(const std::shared_ptr<ResultType>& value)
{
    setObjectForKey(Relationships::resultType.name, value);
}

bool ResultSubType::isOneOf(const std::set<std::int32_t>& values) const
{
    const auto value = subTypeEnumValue();
    // An unset subTypeEnumValue gives false for any set; a value of 3 checked against {1, 3} gives
    // true.
    return value && values.count(*value) > 0;
}

} // namespace quorvane
