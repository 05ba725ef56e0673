#include "data/model/SkillTypeFactor.h"

namespace quorvane {

EntityDescription SkillTypeFactor::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(kEntityName, [] { return std::make_shared<SkillTypeFactor>(); }, "SkillType");
    entity.addAttribute("minFactorsRequired", EntityDescription::AttributeType::Integer);
    return entity;
}

} // namespace quorvane
