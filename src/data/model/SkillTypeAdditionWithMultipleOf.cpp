/*
 * Describes SkillTypeAdditionWithMultipleOf as a SkillType subclass with a record factory, adding
 * its multiple, the multiplier range and isWithCarry to what SkillType describes.
 */
#include "data/model/SkillTypeAdditionWithMultipleOf.h"

namespace quorvane {

EntityDescription SkillTypeAdditionWithMultipleOf::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(
        kEntityName, [] { return std::make_shared<SkillTypeAdditionWithMultipleOf>(); }, "SkillType");
    entity.addAttribute(Attributes::num2MultipleOf);
    entity.addAttribute(Attributes::minMultiplier);
    entity.addAttribute(Attributes::maxMultiplier);
    entity.addAttribute(Attributes::isWithCarry);
    return entity;
}

} // namespace quorvane
