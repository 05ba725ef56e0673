/*
 * Describes SkillTypeDivision as a SkillType subclass with a factory for its records and its one
 * attribute, correctDivisor.
 */
#include "data/model/SkillTypeDivision.h"

namespace quorvane {

EntityDescription SkillTypeDivision::describe([[maybe_unused]] int modelVersion)
{
    EntityDescription entity(
        kEntityName, [] { return std::make_shared<SkillTypeDivision>(); }, "SkillType");
    entity.addAttribute(Attributes::correctDivisor);
    return entity;
}

} // namespace quorvane
