#include "data/model/SkillTypeAdditionWithMultipleOf.h"

namespace quorvane {

EntityDescription SkillTypeAdditionWithMultipleOf::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<SkillTypeAdditionWithMultipleOf>(); }, "SkillType");
    entity.addAttribute("num2MultipleOf", EntityDescription::AttributeType::Integer);
    entity.addAttribute("minMultiplier", EntityDescription::AttributeType::Integer);
    entity.addAttribute("maxMultiplier", EntityDescription::AttributeType::Integer);
    entity.addAttribute("isWithCarry", EntityDescription::AttributeType::Flag);
    return entity;
}

} // namespace quorvane
