/*
 * Describes SkillTypeAddition as a SkillType subclass with a factory for its records and one
 * attribute of its own, isWithCarry.
 */
#include "data/model/SkillTypeAddition.h"

namespace quorvane {

EntityDescription SkillTypeAddition::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(
        kEntityName, [] { return std::make_shared<SkillTypeAddition>(); }, "SkillType");
    entity.addAttribute(Attributes::isWithCarry);
    return entity;
}

} // namespace quorvane
