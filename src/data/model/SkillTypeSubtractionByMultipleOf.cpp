#include "data/model/SkillTypeSubtractionByMultipleOf.h"

namespace quorvane {

EntityDescription SkillTypeSubtractionByMultipleOf::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<SkillTypeSubtractionByMultipleOf>(); }, "SkillType");
    entity.addAttribute("num2MultipleOf", EntityDescription::AttributeType::Integer);
    entity.addAttribute("minMultiplier", EntityDescription::AttributeType::Integer);
    entity.addAttribute("maxMultiplier", EntityDescription::AttributeType::Integer);
    entity.addAttribute("isWithBorrow", EntityDescription::AttributeType::Flag);
    return entity;
}

} // namespace quorvane
