/*
 * Describes SkillTypeFactor as a SkillType subclass with a record factory and its one attribute,
 * minFactorsRequired.
 */
#include "data/model/SkillTypeFactor.h"

namespace quorvane {

EntityDescription SkillTypeFactor::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(
        kEntityName, [] { return std::make_shared<SkillTypeFactor>(); }, "SkillType");
    entity.addAttribute(Attributes::minFactorsRequired);
    return entity;
}

} // namespace quorvane
